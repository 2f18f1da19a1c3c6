// Routines shared by task activation, the task panel and the about console:
// winning the foreground, rendering icons with alpha, and an off-screen
// drawing surface.
#pragma once

#include <windows.h>

#include "kit/Handle.h"

// Brings hwnd to the foreground even when the foreground lock refuses a plain
// request. Non-zero when hwnd was or became the foreground window; 0 when it
// is no window, is hung, does not answer, or the last attempt failed. With
// bRestore a minimized window is restored in any case.
BOOL ForceForegroundWindow(HWND hwnd, BOOL bRestore);

// A new 32-bit bottom-up DIB section of cx x cy holding hIcon drawn at that
// size with per-pixel alpha; NULL when no bitmap could be made. The caller
// owns the bitmap.
HBITMAP IconToBitmap(HICON hIcon, int cx, int cy);

// Writes alpha (and, for a monochrome mask, the colour too) into the cx x cy
// pixels from the icon mask hbmMask, which must be cx x cy or cx x 2cy.
// FALSE, with the pixels untouched, when the mask does not fit or cannot be
// read. hdc is used to read the mask's bits.
BOOL ApplyIconMask(HDC hdc, HBITMAP hbmMask, DWORD* pPixels, int cx, int cy);

// An off-screen surface: a memory DC compatible with the screen with a
// cx x cy screen-compatible bitmap selected into it.
class CCompatibleDC {
public:
    CCompatibleDC(int cx, int cy);
    virtual ~CCompatibleDC();
    CCompatibleDC(const CCompatibleDC&) = delete;
    CCompatibleDC& operator=(const CCompatibleDC&) = delete;

    HDC GetSafeHdc() const { return m_dc.get(); }
    operator HDC() const { return m_dc.get(); }

    const int m_nWidth;
    const int m_nHeight;

private:
    kit::UniqueMemDC m_dc;
    kit::UniqueBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};
