#include "switcher/BlurWnd.h"

#include "core/Backdrop.h"
#include "kit/ResourceManager.h"

CBlurWnd::~CBlurWnd() { m_dib.Delete(); }

bool CBlurWnd::Create(const RECT& rc) {
    // Click-through and never activated: the mouse and the focus belong to
    // the switcher in front of it. It has no owner although the switcher
    // owns it: the system keeps owned windows above their owner, and a
    // backdrop over the switcher would darken it.
    m_wnd.reset(::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW |
                                      WS_EX_NOACTIVATE,
                                  L"STATIC", nullptr, WS_POPUP, rc.left, rc.top, rc.right - rc.left,
                                  rc.bottom - rc.top, nullptr, nullptr, kit::ResourceModule(), nullptr));
    if (m_wnd) kit::PrimeLayeredWindow(m_wnd.get());
    return static_cast<bool>(m_wnd);
}

void CBlurWnd::SetColor(COLORREF colour, int alpha) {
    m_crColor = colour;
    m_nAlpha = alpha;
}

void CBlurWnd::SetSize(int cx, int cy) {
    if (cx == m_dib.m_nWidth && cy == m_dib.m_nHeight) return;
    m_dib.Create(cx, cy);
    qv::PaintBackdrop(m_dib.Pixels(), m_crColor, m_nAlpha);
}

void CBlurWnd::SetPosition(const RECT* prc, HWND insertAfter) {
    if (!prc || ::IsRectEmpty(prc)) {
        ::SetWindowPos(m_wnd.get(), insertAfter, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
        return;
    }
    const POINT pos{prc->left, prc->top};
    const SIZE size{prc->right - prc->left, prc->bottom - prc->top};
    SetSize(size.cx, size.cy);
    ::SetWindowPos(m_wnd.get(), insertAfter, pos.x, pos.y, size.cx, size.cy,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    kit::ShowLayeredBitmap(m_wnd.get(), pos, size, m_dib);
}
