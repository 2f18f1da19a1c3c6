/*
 * Reads the switcher's state through plain Win32 calls on a window handle it does not own, so
 * every query works across process boundaries. Companion windows such as the preview popup,
 * backdrop and shadow are found by walking top-level windows in z-order through FindTopLevel, with
 * a predicate on owner, class, layered style or process. The Wait methods poll these queries
 * through WaitUntil.
 */
#include "tests/e2e/support/SwitcherWindow.h"

#include "res/resource.h"
#include "tests/e2e/support/Wait.h"

namespace e2e {

bool SwitcherWindow::Topmost() const {
    return (::GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

RECT SwitcherWindow::Rect() const {
    RECT rc{};
    ::GetWindowRect(m_hwnd, &rc);
    return rc;
}

RECT SwitcherWindow::ClientRect() const {
    RECT rc{};
    ::GetClientRect(m_hwnd, &rc);
    ::MapWindowPoints(m_hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

RECT SwitcherWindow::ControlRect(int id) const {
    RECT rc{};
    // Without such a control the rectangle stays all zero.
    if (HWND control = ::GetDlgItem(m_hwnd, id)) ::GetWindowRect(control, &rc);
    return rc;
}

namespace {

// The first top-level window that `match` accepts, in z-order.
template <typename Match>
HWND FindTopLevel(Match match) {
    struct Search {
        Match* match;
        HWND found;
    } search{&match, nullptr};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (!(*s->match)(hwnd)) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HasClass(HWND hwnd, const wchar_t* name) {
    // A class name longer than the buffer is truncated, so it cannot match; the comparison ignores
    // case.
    wchar_t cls[64];
    return ::GetClassNameW(hwnd, cls, 64) && ::lstrcmpiW(cls, name) == 0;
}

bool IsLayered(HWND hwnd) { return (::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

}  // namespace

HWND SwitcherWindow::PreviewPopup() const {
    return FindTopLevel([this](HWND hwnd) {
        // The owner and the non-layered style tell the popup apart from the backdrop, which is
        // also a Static but layered and is matched only by process.
        return ::GetWindow(hwnd, GW_OWNER) == m_hwnd && HasClass(hwnd, L"Static") && !IsLayered(hwnd);
    });
}

HWND SwitcherWindow::Backdrop() const {
    const DWORD pid = ProcessOf(m_hwnd);
    return FindTopLevel([pid](HWND hwnd) {
        return HasClass(hwnd, L"Static") && IsLayered(hwnd) && ProcessOf(hwnd) == pid;
    });
}

HWND SwitcherWindow::Shadow() const {
    const DWORD pid = ProcessOf(m_hwnd);
    return FindTopLevel([pid](HWND hwnd) {
        return HasClass(hwnd, L"QuorvexFrameShadow") && IsLayered(hwnd) && ProcessOf(hwnd) == pid;
    });
}

std::wstring SwitcherWindow::TitleLine() const { return WindowTextOf(::GetDlgItem(m_hwnd, IDC_TITLE)); }

bool SwitcherWindow::WaitVisible() const {
    return WaitUntil([this] { return Visible(); });
}

bool SwitcherWindow::WaitHidden() const {
    return WaitUntil([this] { return !Visible(); });
}

bool SwitcherWindow::WaitTitleLine(const std::wstring& text, std::wstring* seen) const {
    std::wstring last;
    const bool ok = WaitUntil([&] {
        last = TitleLine();
        return last == text;
    });
    if (seen) *seen = last;
    return ok;
}

std::wstring WindowTextOf(HWND hwnd) {
    if (!hwnd) return {};
    wchar_t text[1024];
    DWORD_PTR len = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                               SMTO_ABORTIFHUNG, 2000, &len)) {
        return {};
    }
    // A reported length of 1024 or more gives empty text.
    return std::wstring(text, len < std::size(text) ? len : 0);
}

}  // namespace e2e
