/*
 * Turns an edit control into a hotkey recorder driven by the focus. OnSetFocus makes this field
 * the single static s_pFocused and installs a low-level keyboard hook; OnKillFocus, and OnDestroy
 * for the focused field, remove it. The hook posts each key event to the focused field as
 * WM_HKCTRL_KEY. There qv::HotkeyCapture updates the combination and UpdateText rewrites the text.
 * The context menu changes the same state through OnMenuChoice.
 */
#include "settings/HotkeyCtrl.h"

#include <windowsx.h>

#include <climits>
#include <string>

#include "core/HotkeyText.h"
#include "kit/Handle.h"
#include "kit/ResourceManager.h"
#include "settings/HotkeyText.h"

// Shared by every field, so only one field records at a time.
CWinHotkeyCtrl* CWinHotkeyCtrl::s_pFocused = nullptr;
HHOOK CWinHotkeyCtrl::s_hHook = nullptr;

void CWinHotkeyCtrl::PreSubclassWindow() { UpdateText(); }

void CWinHotkeyCtrl::UpdateText() {
    std::wstring text;
    // An empty combination has no text, so the localized "none" string is shown instead.
    if (!::HotkeyToText(m_nVirtKey, m_nModifiers, text)) text = kit::ResString(IDS_HOTKEY_NONE);
    ::SetWindowTextW(hwnd(), text.c_str());
    ::SendMessageW(hwnd(), EM_SETSEL, INT_MAX, INT_MAX);
    ::SendMessageW(hwnd(), EM_SCROLLCARET, 0, 0);
}

// Every key event of the desktop goes to the focused field and no further:
// not to the hooks installed before (the switcher's), not to any window.
// Ctrl+Alt+Del, which no hook can withhold, clears the field instead.
LRESULT CALLBACK CWinHotkeyCtrl::LowLevelKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && s_pFocused &&
        (wParam == WM_KEYDOWN || wParam == WM_KEYUP || wParam == WM_SYSKEYDOWN || wParam == WM_SYSKEYUP)) {
        // Posted rather than sent, so the hook returns at once. WM_KEYUP and WM_SYSKEYUP are odd
        // and the key-downs even, so wParam & 1 is 1 exactly for a key-up.
        const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        ::PostMessageW(s_pFocused->hwnd(), WM_HKCTRL_KEY, info->vkCode, wParam & 1);
    }
    return 1;
}

bool CWinHotkeyCtrl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_HKCTRL_KEY:
        OnKeyEvent(wParam, lParam);
        return true;
    case WM_CHAR:
        // The text is never typed into.
        return true;
    // Handled with FALSE, so the edit control's own cursor handling is skipped.
    case WM_SETCURSOR:
        result = FALSE;
        return true;
    case WM_SETFOCUS:
        OnSetFocus();
        return true;
    case WM_KILLFOCUS:
        OnKillFocus();
        return true;
    case WM_CONTEXTMENU:
        OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    default:
        return false;
    }
}

void CWinHotkeyCtrl::OnKeyEvent(WPARAM key, LPARAM up) {
    // HotkeyCapture returns true only when the combination changed, so the text is rewritten only
    // then.
    if (qv::HotkeyCapture::OnKeyEvent(static_cast<uint32_t>(key), up != 0)) UpdateText();
}

void CWinHotkeyCtrl::RemoveHook() {
    if (s_hHook) ::UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
}

void CWinHotkeyCtrl::OnSetFocus() {
    // Drops a hook left by another field before this one takes over, keeping at most one hook
    // installed.
    if (s_pFocused && s_hHook) RemoveHook();
    s_pFocused = this;
    // Installed after the switcher's hook, so it is called first. A failure
    // leaves the field deaf to the keyboard; the menu still works.
    s_hHook = ::SetWindowsHookExW(WH_KEYBOARD_LL, LowLevelKeyboardProc, ::GetModuleHandleW(nullptr), 0);
    // Lets the edit control run its own focus handling, such as showing the caret.
    Default();
}

void CWinHotkeyCtrl::OnKillFocus() {
    RemoveHook();
    s_pFocused = nullptr;
    Default();
}

void CWinHotkeyCtrl::OnDestroy() {
    // Only the focused field owns the hook; destroying an unfocused field leaves another field's
    // hook in place.
    if (s_pFocused == this) {
        RemoveHook();
        s_pFocused = nullptr;
    }
    Default();
}

HMENU CWinHotkeyCtrl::BuildKeyMenu() const {
    HMENU menu = ::CreatePopupMenu();
    for (const qv::KeyMenuGroup& group : qv::KeyMenuGroups()) {
        HMENU sub = ::CreatePopupMenu();
        // Each item's command id is the key code itself; its name is looked up by the code's low
        // byte.
        for (uint32_t code : group.codes) ::AppendMenuW(sub, MF_STRING, code, qv::g_keyNames[code & 0xFF]);
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), kit::ResString(group.titleId).c_str());
    }
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const qv::KeyMenuModifier& item : qv::KeyMenuModifiers()) {
        // A modifier item is checked when its bit is set in the current modifiers; "none" is
        // checked when no key is set.
        const UINT check = (m_nModifiers & item.bit) ? MF_CHECKED : MF_UNCHECKED;
        ::AppendMenuW(menu, MF_STRING | check, item.id, kit::ResString(item.titleId).c_str());
    }
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING | (m_nVirtKey == 0 ? MF_CHECKED : MF_UNCHECKED), qv::KEYMENU_NONE,
                  kit::ResString(IDS_HOTKEY_NONE).c_str());
    return menu;
}

void CWinHotkeyCtrl::OnContextMenu(POINT pt) {
    kit::UniqueMenu menu(BuildKeyMenu());
    // TPM_RETURNCMD makes the call return the chosen id and TPM_NONOTIFY keeps it from sending
    // WM_COMMAND, so the choice is handled right here.
    const UINT id = static_cast<UINT>(::TrackPopupMenu(
        menu.get(), TPM_RIGHTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, pt.x, pt.y, 0, hwnd(), nullptr));
    // When OnMenuChoice reports no change, the text and the focus are left as they are.
    if (!OnMenuChoice(id)) return;
    // Focus then goes back to the field; if the field lacked it, OnSetFocus installs the hook
    // again.
    UpdateText();
    ::SetFocus(hwnd());
}
