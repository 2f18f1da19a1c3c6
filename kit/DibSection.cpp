/*
 * Wraps a 32-bit DIB whose pixels are written through a core PixelBuffer view, and shows such a
 * bitmap on a layered window with its per-pixel alpha.
 */
#include "kit/DibSection.h"

#include "kit/Gdi.h"
#include "kit/Geometry.h"

#include "kit/Handle.h"

namespace kit {

BOOL DibSection::Create(int cx, int cy) {
    // The old bitmap is freed first, so after a failure the object holds no bitmap and reports a
    // size of 0 x 0.
    Delete();
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib32(cx, cy, &bits);
    if (!bitmap) return FALSE;
    m_hBitmap = bitmap;
    m_pBits = bits;
    m_nWidth = cx;
    m_nHeight = cy;
    m_nFormat = qv::PIXELS_BGRA32;
    return TRUE;
}

void DibSection::Delete() {
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
}

qv::PixelBuffer DibSection::Pixels() const {
    return {static_cast<uint8_t*>(m_pBits), m_nWidth, m_nHeight, m_nFormat};
}

void DibSection::FillArea(DWORD colour, const RECT* prc) {
    // The rectangle is converted only when one is given; a null prc is passed on as null, which
    // fills everything.
    const qv::Rect rc = prc ? ToCoreRect(*prc) : qv::Rect{};
    qv::FillArea(Pixels(), colour, prc ? &rc : nullptr);
}

BOOL ShowLayeredBitmap(HWND hwnd, POINT pos, SIZE size, const DibSection& bitmap) {
    WindowDC screen(nullptr);
    UniqueMemDC memory(::CreateCompatibleDC(screen.get()));
    if (!memory) return FALSE;
    // Selected only when there is a bitmap; otherwise the memory DC keeps its default bitmap.
    HGDIOBJ old = bitmap.m_hBitmap ? ::SelectObject(memory.get(), bitmap.m_hBitmap) : nullptr;
    POINT source{0, 0};
    // A constant alpha of 255 leaves each pixel's own alpha as the only transparency, and
    // AC_SRC_ALPHA makes the call read that alpha channel.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL ok = ::UpdateLayeredWindow(hwnd, screen.get(), &pos, &size, memory.get(), &source, 0, &blend,
                                          ULW_ALPHA);
    if (old) ::SelectObject(memory.get(), old);
    return ok;
}

void PrimeLayeredWindow(HWND hwnd) {
    DibSection pixel;
    if (!pixel.Create(1, 1)) return;
    // Colour 0 is fully transparent, so the first picture shows nothing.
    pixel.FillArea(0, nullptr);
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    // A 1 x 1 picture placed at the window's current top-left corner.
    ShowLayeredBitmap(hwnd, {rc.left, rc.top}, {1, 1}, pixel);
}

}  // namespace kit
