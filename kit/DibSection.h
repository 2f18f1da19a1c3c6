// A device-independent bitmap whose pixels the program writes itself: 32
// bits per pixel, rows bottom-up, colours premultiplied by alpha as layered
// windows expect.
#pragma once

#include <windows.h>

#include "core/Backdrop.h"

namespace kit {

class DibSection {
public:
    DibSection() = default;
    ~DibSection() { Delete(); }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    // A new cx x cy 32-bit bitmap in place of the old one; false (and no
    // bitmap, size 0 x 0) when it cannot be made.
    BOOL Create(int cx, int cy);
    void Delete();
    // Fills prc (image coordinates, top row 0; null: everything) with colour
    // 0xAABBGGRR, clipped to the bitmap. Both formats of core/Backdrop.h.
    void FillArea(DWORD colour, const RECT* prc);
    qv::PixelBuffer Pixels() const;

    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
    int m_nFormat = qv::PIXELS_BGRA32;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Shows bitmap on the layered window hwnd at pos, with its per-pixel alpha.
// The result of UpdateLayeredWindow.
BOOL ShowLayeredBitmap(HWND hwnd, POINT pos, SIZE size, const DibSection& bitmap);

// Gives a new, hidden layered window a first, empty picture. Under Wine the
// first picture with per-pixel alpha makes a new X window, which the X
// server stacks on top of everything: made while hidden, it is stacked like
// every window after.
void PrimeLayeredWindow(HWND hwnd);

}  // namespace kit
