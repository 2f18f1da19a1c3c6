/*
 * Two drawing helpers: a solid fill that needs no brush, and a 32-bit DIB section handed out only
 * when both the bitmap and its pixel pointer exist.
 */
#include "kit/Gdi.h"

namespace kit {

void FillSolid(HDC dc, const RECT& rc, COLORREF colour) {
    // ETO_OPAQUE with no text paints rc in the background colour; the old colour is then put back,
    // so the DC is left as it was.
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

HBITMAP CreateDib32(int cx, int cy, void** ppBits) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) ::DeleteObject(bitmap);
        return nullptr;
    }
    *ppBits = bits;
    return bitmap;
}

}  // namespace kit
