// The field in which the user sets a global hotkey: an edit control that
// shows a combination and, while it has the focus, records every key of the
// desktop through a low-level keyboard hook of its own that passes nothing
// on, so that any combination (Alt+Tab, Esc, Enter) can be recorded. A
// right-click menu offers keys that are hard to press and the modifiers.
#pragma once

#include <windows.h>

#include "core/HotkeyCapture.h"
#include "kit/Control.h"

// Posted by the field hook to the focused field: wParam the virtual key,
// lParam 1 for a key-up, 0 for a key-down.
constexpr UINT WM_HKCTRL_KEY = WM_USER + 444;

class CWinHotkeyCtrl : public kit::Control, public qv::HotkeyCapture {
public:
    // Shows the current combination ("None" for none), caret at the end.
    void UpdateText();

    static LRESULT CALLBACK LowLevelKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);

    // The focused field and the field hook; at most one hook at a time.
    static CWinHotkeyCtrl* s_pFocused;
    static HHOOK s_hHook;

    // The key menu as it would open now (the caller owns it).
    HMENU BuildKeyMenu() const;

protected:
    void PreSubclassWindow() override;
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnKeyEvent(WPARAM key, LPARAM up);
    void OnSetFocus();
    void OnKillFocus();
    void OnContextMenu(POINT pt);
    void OnDestroy();
    static void RemoveHook();
};
