/*
 * Builds a screen-compatible memory DC with a bitmap of its own selected into it. The destructor
 * selects the previous object back before freeing both.
 */
#include "kit/CompatibleDC.h"

CCompatibleDC::CCompatibleDC(int cx, int cy) : m_nWidth(cx), m_nHeight(cy) {
    kit::WindowDC screen(nullptr);
    m_dc.reset(::CreateCompatibleDC(screen.get()));
    m_bitmap.reset(::CreateCompatibleBitmap(screen.get(), cx, cy));
    if (m_dc && m_bitmap) m_hOldBitmap = ::SelectObject(m_dc.get(), m_bitmap.get());
    // HGDI_ERROR is turned into null, so the destructor never tries to select it back.
    if (m_hOldBitmap == HGDI_ERROR) m_hOldBitmap = nullptr;
}

CCompatibleDC::~CCompatibleDC() {
    // The bitmap cannot be deleted while it is selected.
    if (m_hOldBitmap) ::SelectObject(m_dc.get(), m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_bitmap.reset();
    m_dc.reset();
}
