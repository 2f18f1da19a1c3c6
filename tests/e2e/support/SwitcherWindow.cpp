#include "tests/e2e/support/SwitcherWindow.h"

#include "res/resource.h"
#include "tests/e2e/support/Wait.h"

namespace e2e {

bool SwitcherWindow::Topmost() const {
    return (::GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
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
    return std::wstring(text, len < std::size(text) ? len : 0);
}

}  // namespace e2e
