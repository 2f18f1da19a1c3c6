/*
 * Takes over the painting of an existing button by window subclassing, storing this as the
 * reference data so that SubclassProc forwards every message to HandleMessage. WM_PAINT draws
 * through Draw, into an off-screen buffer when one can be made; erasing is swallowed; the listed
 * state-change messages go to the control first and are then repainted. Hover comes from
 * WM_MOUSEMOVE with TME_LEAVE tracking. Both the destructor and WM_NCDESTROY call Detach, so the
 * subclass never outlives either side.
 */
#include "kit/IconButton.h"

#include <commctrl.h>

#include <string>

#include "kit/CompatibleDC.h"
#include "kit/Gdi.h"
#include "kit/ResourceManager.h"

namespace kit {
namespace {

// Tells this subclass apart from others on the same control; Attach and Detach must pass the same
// id.
constexpr UINT_PTR kSubclassId = 0x49424E;  // "IBN"


// A one-pixel outline drawn as four solid strips on the innermost pixels of rc.
void Frame(HDC dc, RECT rc, COLORREF colour) {
    FillSolid(dc, {rc.left, rc.top, rc.right, rc.top + 1}, colour);
    FillSolid(dc, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, colour);
    FillSolid(dc, {rc.left, rc.top, rc.left + 1, rc.bottom}, colour);
    FillSolid(dc, {rc.right - 1, rc.top, rc.right, rc.bottom}, colour);
}

std::wstring TextOf(HWND hwnd) {
    const int len = ::GetWindowTextLengthW(hwnd);
    // One more than the length for the terminator; the string is then cut to what was actually
    // copied.
    std::wstring text(static_cast<size_t>(len > 0 ? len : 0) + 1, L'\0');
    const int got = ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

}  // namespace

IconButton::~IconButton() { Detach(); }

bool IconButton::Attach(HWND button) {
    // An earlier button is released first, so one object subclasses at most one control.
    Detach();
    if (!button || !::SetWindowSubclass(button, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hwnd = button;
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

void IconButton::Detach() {
    if (!m_hwnd) return;
    ::RemoveWindowSubclass(m_hwnd, SubclassProc, kSubclassId);
    m_hwnd = nullptr;
}

void IconButton::SetFlat(bool flat) {
    m_flat = flat;
    if (m_hwnd) ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void IconButton::SetTheme(int theme) {
    m_theme = theme;
    if (m_hwnd) ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void IconButton::SetIcon(int size, UINT id, bool redraw) {
    // Id 0 clears the icon; a failed load also leaves none, and then id and size are reset to 0 so
    // the getters never describe an icon that is not held.
    m_icon.reset(id ? static_cast<HICON>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, size,
                                                      size, LR_DEFAULTCOLOR))
                    : nullptr);
    m_iconId = m_icon ? id : 0;
    m_iconSize = m_icon ? size : 0;
    if (redraw && m_hwnd) ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void IconButton::SetChecked(bool checked) {
    if (m_hwnd) ::SendMessageW(m_hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IconButton::IsChecked() const {
    return m_hwnd && ::SendMessageW(m_hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

const Palette& IconButton::Colors() const {
    return m_theme == BUTTON_THEME_LIGHT ? LightPalette() : DarkPalette();
}

void IconButton::Draw(HDC dc) const {
    RECT rc;
    ::GetClientRect(m_hwnd, &rc);
    const Palette& p = Colors();
    const LRESULT state = ::SendMessageW(m_hwnd, BM_GETSTATE, 0, 0);
    const bool pressed = (state & BST_PUSHED) != 0;
    const bool checked = (state & BST_CHECKED) != 0;
    const bool enabled = ::IsWindowEnabled(m_hwnd) != FALSE;

    // The parent's background first: a flat button at rest is only its icon.
    HWND parent = ::GetParent(m_hwnd);
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd)));
    if (brush)
        ::FillRect(dc, &rc, brush);
    else
        FillSolid(dc, rc, p.background);

    COLORREF text = enabled ? p.buttonText : p.buttonDisabledText;
    // Precedence is pressed, then hot, then checked, then the plain face; a disabled button skips
    // pressed and hot but still shows checked, and a flat one at rest keeps only the parent's
    // background.
    if (enabled && pressed) {
        FillSolid(dc, rc, p.buttonPressed);
        text = p.buttonPressedText;
    } else if (enabled && m_hot) {
        FillSolid(dc, rc, p.buttonHot);
        Frame(dc, rc, p.buttonHotBorder);
    } else if (checked) {
        FillSolid(dc, rc, p.buttonChecked);
        Frame(dc, rc, p.buttonCheckedBorder);
    } else if (!m_flat) {
        FillSolid(dc, rc, p.buttonFace);
        Frame(dc, rc, p.buttonBorder);
    }

    const std::wstring caption = TextOf(m_hwnd);
    const int icon = m_icon ? m_iconSize : 0;
    if (caption.empty()) {
        if (icon)
            ::DrawIconEx(dc, (rc.left + rc.right - icon) / 2, (rc.top + rc.bottom - icon) / 2, m_icon.get(), icon,
                         icon, 0, nullptr, DI_NORMAL);
        return;
    }

    // Icon and caption side by side, the pair centred.
    auto font = reinterpret_cast<HFONT>(::SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    SelectScope selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // Example: a 24-pixel icon gets an 8-pixel gap; with 60 pixels of text in a 100-pixel-wide
    // client, x = (100 - 92) / 2 = 4.
    const int gap = icon ? icon / 3 : 0;
    int x = (rc.left + rc.right - (icon + gap + extent.cx)) / 2;
    // Content wider than the client would start left of it; it is pinned 2 pixels in, and the text
    // ends in an ellipsis at the right margin instead.
    if (x < rc.left + 2) x = rc.left + 2;
    if (icon) {
        ::DrawIconEx(dc, x, (rc.top + rc.bottom - icon) / 2, m_icon.get(), icon, icon, 0, nullptr, DI_NORMAL);
        x += icon + gap;
    }
    RECT textRect{x, rc.top, rc.right - 2, rc.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void IconButton::Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hwnd, &ps);
    RECT rc;
    ::GetClientRect(m_hwnd, &rc);
    // A zero-sized client is not drawn at all, but BeginPaint and EndPaint still pair up to
    // validate the region.
    if (rc.right > 0 && rc.bottom > 0) {
        // Drawn off screen and copied in one go: no flicker between the
        // background and the face.
        CCompatibleDC buffer(rc.right, rc.bottom);
        if (buffer.GetSafeHdc()) {
            Draw(buffer);
            ::BitBlt(dc, 0, 0, rc.right, rc.bottom, buffer, 0, 0, SRCCOPY);
        } else {
            Draw(dc);
        }
    }
    ::EndPaint(m_hwnd, &ps);
}

LRESULT IconButton::DefaultThenRepaint(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The control paints its own face straight into a window DC on these
    // changes; the look is painted over it at once.
    const LRESULT result = ::DefSubclassProc(m_hwnd, msg, wParam, lParam);
    // A hidden button is not made to paint.
    if (::IsWindowVisible(m_hwnd)) ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

LRESULT IconButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_PRINTCLIENT:
        Draw(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; Draw covers the whole client itself, so
        // erasing first would only flicker.
        return 1;
    case WM_MOUSEMOVE:
        if (!m_hot) {
            m_hot = true;
            ::InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        if (!m_tracking) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hwnd, 0};
            // Each request yields a single WM_MOUSELEAVE; m_tracking stops re-arming on every move
            // and is cleared when the leave arrives.
            m_tracking = ::TrackMouseEvent(&tme) != FALSE;
        }
        break;
    case WM_MOUSELEAVE:
        m_tracking = false;
        if (m_hot) {
            m_hot = false;
            ::InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        break;
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
        // Clicks and keys come here as BM_SETSTATE and BM_SETCHECK.
        return DefaultThenRepaint(msg, wParam, lParam);
    case WM_NCDESTROY: {
        // The handle is kept because Detach clears m_hwnd; the subclass is removed before the
        // window goes, and the message still continues down the chain.
        HWND hwnd = m_hwnd;
        Detach();
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    default:
        break;
    }
    return ::DefSubclassProc(m_hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK IconButton::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
    // self is the this pointer that Attach stored as reference data.
    return reinterpret_cast<IconButton*>(self)->HandleMessage(msg, wParam, lParam);
}

}  // namespace kit
