/*
 * An owner-drawn static control that types a script into an off-screen bitmap, a step per timer
 * tick, and copies that bitmap to the screen when it is drawn. Init derives the font, character
 * cell, grid size and back buffer from the client area; each tick calls m_script.Step, which
 * writes through DrawChar, ScrollUp and Clear into the buffer; DrawItem then blits the buffer and
 * adds the cursor. Step and DrawItem do nothing without a back buffer, which Init creates only
 * when the font gave a usable cell size.
 */
#include "settings/AnimatedConsole.h"

namespace {
// Blank border in pixels on each side of the text grid.
constexpr int kMargin = 10;
}

void CAnimatedConsole::PreSubclassWindow() {
    // The template's black rectangle becomes owner-drawn (its type bits are
    // contained in SS_OWNERDRAW) and reports clicks.
    ::SetWindowLongPtrW(hwnd(), GWL_STYLE, ::GetWindowLongPtrW(hwnd(), GWL_STYLE) | SS_OWNERDRAW | SS_NOTIFY);
    // Init needs the window, so it runs once the control is attached.
    Init();
}

void CAnimatedConsole::Init() {
    // Releases any earlier buffer and font, so a repeated call starts from nothing.
    m_pBackBuffer.reset();
    m_font.reset();
    RECT rc{};
    ::GetClientRect(hwnd(), &rc);
    m_cxClient = rc.right - rc.left;
    m_cyClient = rc.bottom - rc.top;
    {
        kit::WindowDC dc(hwnd());
        // Ten points in pixels for this display: at 96 dpi MulDiv(10, 96, 72) gives 13, negated to
        // ask for a character height rather than a cell height.
        const int height = -::MulDiv(10, ::GetDeviceCaps(dc.get(), LOGPIXELSY), 72);
        m_font.reset(::CreateFontW(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_OUTLINE_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                   FIXED_PITCH | FF_DONTCARE, L"Consolas"));
        kit::SelectScope select(dc.get(), m_font.get());
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc.get(), &tm);
        m_cxChar = tm.tmAveCharWidth;
        // Two pixels of spacing between lines.
        m_cyLine = tm.tmHeight + 2;
    }
    m_brBack = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // Without a character size there is no grid to type on: no back buffer,
    // and the ticks do nothing.
    if (m_cxChar > 0 && m_cyLine > 0) {
        // Columns and rows that fit inside the margins, less one: a 400 by 200 client with 7 by 15
        // cells gives 380 / 7 - 1 = 53 columns and 180 / 15 - 1 = 11 rows.
        m_script.SetGeometry((m_cxClient - 2 * kMargin) / m_cxChar - 1, (m_cyClient - 2 * kMargin) / m_cyLine - 1);
        m_pBackBuffer = std::make_unique<CCompatibleDC>(m_cxClient, m_cyClient);
        FillBack(*m_pBackBuffer, 0, 0, m_cxClient, m_cyClient);
    }
    ::SetTimer(hwnd(), TIMER_CONSOLE, 100, nullptr);
}

void CAnimatedConsole::Step() {
    if (m_pBackBuffer) m_script.Step(*this);
}

bool CAnimatedConsole::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_ERASEBKGND:
        // Nothing is erased: DrawItem copies the whole buffer over the client area, so an erase
        // would only flicker.
        result = TRUE;
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case kit::WM_REFLECT_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    default:
        return false;
    }
}

void CAnimatedConsole::OnTimer(UINT_PTR id) {
    if (id != TIMER_CONSOLE) {
        // Timers other than the console's get the default handling.
        Default();
        return;
    }
    // A hidden console does not advance.
    if (!::IsWindowVisible(hwnd())) return;
    // Advances the script and asks for a repaint without an erase.
    Step();
    ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void CAnimatedConsole::OnDestroy() {
    // Default handling first; afterwards the null buffer makes any late Step or DrawItem return at
    // once.
    Default();
    m_pBackBuffer.reset();
    m_font.reset();
}

void CAnimatedConsole::DrawItem(const DRAWITEMSTRUCT& item) {
    // No buffer means Init found no character size, and nothing is drawn.
    if (!m_pBackBuffer) return;
    ::BitBlt(item.hDC, 0, 0, m_pBackBuffer->m_nWidth, m_pBackBuffer->m_nHeight, *m_pBackBuffer, 0, 0, SRCCOPY);
    // The cursor goes to the screen only, never into the back buffer.
    DrawChar(item.hDC, L'_', m_script.m_nCol + 1, m_script.m_nRow, m_script.m_crCurrent);
}

void CAnimatedConsole::DrawChar(HDC dc, wchar_t ch, int col, int row, COLORREF color) {
    // The font is selected only for this call; transparent mode leaves the black background under
    // the character cell as it was.
    kit::SelectScope select(dc, m_font.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    ::TextOutW(dc, kMargin + col * m_cxChar, kMargin + row * m_cyLine, &ch, 1);
}

void CAnimatedConsole::FillBack(HDC dc, int left, int top, int right, int bottom) {
    RECT rc{left, top, right, bottom};
    ::FillRect(dc, &rc, m_brBack);
}

// Called by the script only from within Step, which runs only while the back buffer exists.
void CAnimatedConsole::DrawChar(wchar_t ch, int col, int row, uint32_t color) {
    DrawChar(*m_pBackBuffer, ch, col, row, static_cast<COLORREF>(color));
}

// lastRow is the row that becomes free after the scroll; the fill blackens from its top down to
// the bottom margin.
void CAnimatedConsole::ScrollUp(int lastRow) {
    // The text between the two margins moves up a line; the top margin
    // stays black.
    RECT rc{0, kMargin, m_cxClient, m_cyClient - kMargin};
    ::ScrollDC(*m_pBackBuffer, 0, -m_cyLine, &rc, &rc, nullptr, nullptr);
    // With 15-pixel lines and lastRow 11, the fill starts at 10 + 11 * 15 = 175.
    FillBack(*m_pBackBuffer, 0, kMargin + lastRow * m_cyLine, m_cxClient, m_cyClient - kMargin);
}

// Blackens the whole buffer, margins included.
void CAnimatedConsole::Clear() { FillBack(*m_pBackBuffer, 0, 0, m_cxClient, m_cyClient); }
