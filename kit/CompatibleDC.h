// An off-screen drawing surface.
#pragma once

#include <windows.h>

#include "kit/Handle.h"

// A memory DC compatible with the screen with a cx x cy screen-compatible
// bitmap selected into it.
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
