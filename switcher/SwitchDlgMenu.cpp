// The Menu button's popup, the option commands with their marks, and the
// full-screen toggles.
#include "switcher/SwitchDlg.h"

#include "app/Hooks.h"
#include "app/SwitchApp.h"
#include "core/MenuOptions.h"
#include "core/Options.h"
#include "kit/PopupMenu.h"
#include "res/resource.h"

namespace {

// Ties a menu command id to its option command. FindOption searches the table linearly and returns
// nullptr for any id not listed, which the handlers below treat as not theirs.
struct OptionItem {
    UINT id;
    qv::OptionCommand command;
};

constexpr OptionItem kOptionItems[] = {
    {ID_LARGE_ICONS, qv::OptionCommand::LargeIcons},
    {ID_DARK_THEME, qv::OptionCommand::DarkTheme},
    {ID_COMPACT_MODE, qv::OptionCommand::CompactMode},
    {ID_SIZE_SMALL, qv::OptionCommand::SizeSmall},
    {ID_SIZE_MEDIUM, qv::OptionCommand::SizeMedium},
    {ID_SIZE_LARGE, qv::OptionCommand::SizeLarge},
    {ID_SIZE_FULL_SCREEN, qv::OptionCommand::SizeFullScreen},
    {ID_REPLACE_ALT_TAB, qv::OptionCommand::ReplaceAltTab},
    {ID_REPLACE_WIN_TAB, qv::OptionCommand::ReplaceWinTab},
};

const OptionItem* FindOption(UINT id) {
    for (const OptionItem& item : kOptionItems)
        if (item.id == id) return &item;
    return nullptr;
}

// Passed with IDR_MAINFRAME to pick the popup that the Menu button opens.
constexpr int kMenuPopup = 0;

}  // namespace

void CSwitchDlg::OnMenuButtonDropDown() {
    kit::PopupMenu popup(IDR_MAINFRAME, kMenuPopup);
    if (!popup) return;
    // These are the button's screen coordinates, so the popup drops down from the button's
    // bottom-left corner.
    RECT button{};
    ::GetWindowRect(m_btnMenu, &button);
    TrackOwnPopup(popup, {button.left, button.bottom}, TPM_VERTICAL | TPM_VERPOSANIMATION,
                  [this](kit::CmdUI& ui) { OnUpdateOptionCommand(ui); });
}

void CSwitchDlg::TrackOwnPopup(kit::PopupMenu& popup, POINT pt, UINT flags, const kit::UpdateHandler& update) {
    // m_bMenuOpen is TRUE only for the span of Track, which returns once the popup closes. The
    // switcher is brought to the foreground before the popup opens.
    m_bMenuOpen = TRUE;
    ::SetForegroundWindow(hwnd());
    popup.Track(hwnd(), pt, flags, update);
    m_bMenuOpen = FALSE;
    ::SetFocus(m_taskPanel.hwnd());
}

bool CSwitchDlg::OnOptionCommand(UINT id) {
    const OptionItem* item = FindOption(id);
    if (!item) return false;
    // Every listed id rewrites the flags and saves them, and at most one refresh follows, chosen
    // by qv::RefreshAfter. A refresh value with no case here refreshes nothing.
    theApp.m_dwFlags = qv::ApplyOptionCommand(item->command, theApp.m_dwFlags);
    switch (qv::RefreshAfter(item->command)) {
    case qv::OptionRefresh::TaskPanel:
        FillTaskPanel();
        break;
    case qv::OptionRefresh::Theme:
        // ApplyTheme needs exactly TRUE for the light theme. With the dark bit set it gets FALSE,
        // otherwise TRUE, and never the raw masked bit.
        ApplyTheme((theApp.m_dwFlags & qv::FLAG_DARK_THEME) ? FALSE : TRUE);
        break;
    case qv::OptionRefresh::WindowSize:
        UpdateWindowSize();
        break;
    case qv::OptionRefresh::KeyboardHook:
        SyncKeyboardHook();
        break;
    }
    theApp.SaveSettings();
    return true;
}

void CSwitchDlg::OnUpdateOptionCommand(kit::CmdUI& ui) {
    const OptionItem* item = FindOption(ui.Id());
    if (!item) return;
    const qv::MenuMark mark = qv::OptionMark(item->command, theApp.m_dwFlags);
    // qv::OptionMark decides for each command whether it shows as a radio or a check mark, and
    // whether that mark is on.
    if (mark.kind == qv::MarkKind::Radio)
        ui.SetRadio(mark.on);
    else
        ui.SetCheck(mark.on);
}

void CSwitchDlg::OnFullScreenButton() {
    // The button is a push-like check box: the click has already flipped it.
    const bool pressed = ::SendMessageW(m_btnFullScreen, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // The bit is set or cleared from the button's state instead of flipped, so the flag always
    // matches the button.
    if (pressed)
        theApp.m_dwFlags |= qv::FLAG_FULL_SCREEN;
    else
        theApp.m_dwFlags &= ~qv::FLAG_FULL_SCREEN;
    UpdateWindowSize();
    ::SetFocus(m_taskPanel.hwnd());
    theApp.SaveSettings();
}

void CSwitchDlg::SyncKeyboardHook() {
    if (theApp.m_dwFlags & (qv::FLAG_REPLACE_ALT_TAB | qv::FLAG_REPLACE_WIN_TAB)) {
        // A running hook serves both options: it reads them per event.
        if (!theApp.m_hKeyboardHook) {
            // A new hook starts from zeroed shared state, so nothing left by an earlier hook
            // carries over.
            theApp.m_nSwallowedKey = 0;
            theApp.m_dwPassedKeys = 0;
            theApp.m_dwModifierState = 0;
            theApp.m_hKeyboardHook =
                ::SetWindowsHookExW(WH_KEYBOARD_LL, LowLevelKeyboardProc, theApp.m_hInstance, 0);
        }
    } else if (theApp.m_hKeyboardHook) {
        ::UnhookWindowsHookEx(theApp.m_hKeyboardHook);
        // Cleared so that a later call can install a fresh hook.
        theApp.m_hKeyboardHook = nullptr;
    }
}
