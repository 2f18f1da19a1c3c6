// The notification-area icon and the two global hotkeys.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/FixedTexts.h"
#include "core/Options.h"
#include "kit/PopupMenu.h"
#include "res/resource.h"
#include "settings/HkErrorDlg.h"

namespace {

constexpr int kTrayPopup = 1;

DWORD& HotkeyWord(int i) { return i == 0 ? theApp.m_dwHotkey1 : theApp.m_dwHotkey2; }

}  // namespace

void CSwitchDlg::CreateTrayIcon() {
    m_trayIcon.Create(hwnd(), qv::WM_TRAY_NOTIFY, IDI_MAINFRAME, qv::TEXT_TRAY_TOOLTIP);
}

void CSwitchDlg::OnTrayShow() { ShowSwitcher(qv::SWITCH_SHOW); }

LRESULT CSwitchDlg::OnTrayNotify(WPARAM, LPARAM mouseMessage) {
    if (mouseMessage == WM_LBUTTONUP) {
        ShowSwitcher(qv::SWITCH_SHOW);
    } else if (mouseMessage == WM_RBUTTONUP) {
        kit::PopupMenu popup(IDR_MAINFRAME, kTrayPopup);
        if (!popup) return 0;
        POINT pt{};
        ::GetCursorPos(&pt);
        // Without the foreground the popup would not close on a click
        // elsewhere.
        ::SetForegroundWindow(hwnd());
        popup.Track(hwnd(), pt, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, nullptr, ID_SHOW);
    }
    return 0;
}

void CSwitchDlg::RegisterHotkeys(BOOL bRegister) {
    constexpr DWORD kRunBits = qv::HOTKEY_REGISTERED | qv::HOTKEY_FAILED;
    for (int i = 0; i < 2; ++i) {
        DWORD& word = HotkeyWord(i);
        if (word & kRunBits) ::UnregisterHotKey(hwnd(), qv::ID_HOTKEY1 + i);
        word &= ~kRunBits;
    }
    if (!bRegister) return;

    bool failed = false;
    for (int i = 0; i < 2; ++i) {
        DWORD& word = HotkeyWord(i);
        const UINT vk = word & 0xFF;
        if (vk == 0) continue;
        // No MOD_NOREPEAT: a held hotkey steps through the tasks.
        const UINT modifiers = (word >> 8) & 0xFF;
        if (::RegisterHotKey(hwnd(), qv::ID_HOTKEY1 + i, modifiers, vk)) {
            word |= qv::HOTKEY_REGISTERED;
        } else {
            word |= qv::HOTKEY_FAILED;
            failed = true;
        }
    }
    if (failed && !(theApp.m_dwFlags & qv::FLAG_NO_HOTKEY_ERROR)) ReportHotkeyErrors();
}

// The hotkey error dialog lists the words marked failed; its check box turns
// these reports off at once.
void CSwitchDlg::ReportHotkeyErrors() {
    ShowHotkeyErrorDialog(hwnd(), theApp.m_dwHotkey1, theApp.m_dwHotkey2, theApp.m_dwFlags);
}

void CSwitchDlg::OnHotKey(WPARAM id) {
    if (id == qv::ID_HOTKEY1 || id == qv::ID_HOTKEY2)
        ShowSwitcher(qv::SWITCH_NEXT);
    else
        Default();
}
