// Lengths are written at 96 DPI and scaled to the screen's DPI here.
#pragma once

namespace kit {

int ScaleX(int n);
int ScaleY(int n);
// The DPI in use (read from the screen once, unless fixed).
int DpiX();
int DpiY();
// Fixes the DPI (tests); 0 returns to the screen's DPI.
void SetDpiForTesting(int dpiX, int dpiY);

}  // namespace kit
