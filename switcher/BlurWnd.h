// The translucent backdrop behind the switcher: a layered popup directly
// below it in z-order, of its size, showing a dark bitmap with per-pixel
// alpha and an opaque frame.
#pragma once

#include <windows.h>

#include "kit/DibSection.h"
#include "kit/Handle.h"

using CDibSection = kit::DibSection;

class CBlurWnd {
public:
    CBlurWnd() = default;
    ~CBlurWnd();
    CBlurWnd(const CBlurWnd&) = delete;
    CBlurWnd& operator=(const CBlurWnd&) = delete;

    // The hidden popup at rc (screen coordinates).
    bool Create(const RECT& rc);
    HWND hwnd() const { return m_wnd.get(); }
    explicit operator bool() const { return static_cast<bool>(m_wnd); }

    // The fill colour and its opacity; the bitmap is made with them the
    // next time its size changes or after DiscardBitmap.
    void SetColor(COLORREF colour, int alpha);
    void DiscardBitmap() { m_dib.Delete(); }

    // Makes the bitmap cx x cy; nothing when it has that size already.
    void SetSize(int cx, int cy);
    // Shows the backdrop at prc directly behind `insertAfter`; hides it
    // (keeping the bitmap) for a null or empty rectangle.
    void SetPosition(const RECT* prc, HWND insertAfter);

    CDibSection m_dib;
    COLORREF m_crColor = 0;
    int m_nAlpha = 232;

private:
    kit::UniqueWindow m_wnd;
};
