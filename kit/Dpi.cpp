/*
 * Reads the screen's logical DPI once and caches it, unless test values replace it, and scales
 * lengths written at 96 DPI through the core ScaleLength.
 */
#include "kit/Dpi.h"

#include <windows.h>

#include "core/Scale.h"

namespace kit {
namespace {

int g_fixedX = 0;
int g_fixedY = 0;

int ScreenDpi(int index) {
    // A zero in dpi[0] means the cache is empty. The 96 fallback keeps it non-zero after the first
    // call, so the screen is read only once.
    static int dpi[2] = {0, 0};
    if (dpi[0] == 0) {
        HDC dc = ::GetDC(nullptr);
        dpi[0] = dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : 96;
        dpi[1] = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ::ReleaseDC(nullptr, dc);
        if (dpi[0] <= 0) dpi[0] = 96;
        if (dpi[1] <= 0) dpi[1] = 96;
    }
    return dpi[index];
}

}  // namespace

int DpiX() { return g_fixedX ? g_fixedX : ScreenDpi(0); }
int DpiY() { return g_fixedY ? g_fixedY : ScreenDpi(1); }
int ScaleX(int n) { return qv::ScaleLength(n, DpiX()); }
int ScaleY(int n) { return qv::ScaleLength(n, DpiY()); }

// Each axis is set on its own: 0 for one axis sends only that axis back to the screen's value.
void SetDpiForTesting(int dpiX, int dpiY) {
    g_fixedX = dpiX;
    g_fixedY = dpiY;
}

}  // namespace kit
