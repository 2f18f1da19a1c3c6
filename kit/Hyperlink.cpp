/*
 * A subclassed static drawn as a link: it gets SS_NOTIFY so mouse messages reach it, paints
 * underlined link-blue text over the background its parent supplies, shows the hand cursor, and
 * opens m_url through the shell on a left-button release. The underlined font is derived from the
 * control's own font and rebuilt only when that font changes.
 */
#include "kit/Hyperlink.h"

#include <shellapi.h>

namespace kit {
namespace {
constexpr COLORREF kLinkColor = RGB(0, 102, 204);
}

void Hyperlink::PreSubclassWindow() {
    // A static without SS_NOTIFY is transparent to the mouse.
    ::SetWindowLongPtrW(hwnd(), GWL_STYLE, ::GetWindowLongPtrW(hwnd(), GWL_STYLE) | SS_NOTIFY);
}

bool Hyperlink::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        result = TRUE;
        return true;
    case WM_LBUTTONUP:
        Open();
        result = 0;
        return true;
    default:
        return false;
    }
}

void Hyperlink::OnPaint() {
    PaintScope paint(hwnd());
    HDC dc = paint.get();
    RECT rc;
    ::GetClientRect(hwnd(), &rc);
    // The dialog picks the background, as for any static.
    HWND parent = ::GetParent(hwnd());
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd())));
    ::FillRect(dc, &rc, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));

    auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    // Rebuilt when none exists yet or WM_GETFONT now returns a different font from the one it was
    // made from; with no font set, DEFAULT_GUI_FONT is the base.
    if (!m_underlined || m_underlinedFrom != font) {
        LOGFONTW lf{};
        ::GetObjectW(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        lf.lfUnderline = TRUE;
        m_underlined.reset(::CreateFontIndirectW(&lf));
        m_underlinedFrom = font;
    }
    SelectScope select(dc, m_underlined.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kLinkColor);
    // Text beyond 511 characters is cut off; GetWindowTextW keeps the terminator inside the
    // buffer.
    wchar_t text[512] = {};
    ::GetWindowTextW(hwnd(), text, 512);
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // The static's own alignment style carries over to DrawText, left being the default.
    if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
    else if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
    ::DrawTextW(dc, text, -1, &rc, format);
}

void Hyperlink::Open() {
    if (m_url.empty()) return;
    ::ShellExecuteW(::GetParent(hwnd()), L"open", m_url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kit
