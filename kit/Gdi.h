// Small drawing primitives shared by the window layer's own painting.
#pragma once

#include <windows.h>

namespace kit {

// Fills rc with a solid colour without making a brush.
void FillSolid(HDC dc, const RECT& rc, COLORREF colour);

// A 32-bit bottom-up DIB section of cx x cy with its pixels in *ppBits, or
// NULL (and *ppBits untouched) when it cannot be made.
HBITMAP CreateDib32(int cx, int cy, void** ppBits);
inline HBITMAP CreateDib32(int cx, int cy, DWORD** ppPixels) {
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib32(cx, cy, &bits);
    if (bitmap) *ppPixels = static_cast<DWORD*>(bits);
    return bitmap;
}

}  // namespace kit
