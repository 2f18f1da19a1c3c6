// The small modal dialog that lists the global hotkeys whose registration
// failed, with a check box that stops it from appearing again.
#pragma once

#include <windows.h>

#include "kit/Dialog.h"

class CHkErrorDlg : public kit::Dialog {
public:
    // The two hotkey words (their HOTKEY_FAILED bits choose the rows) and the
    // options word whose FLAG_NO_HOTKEY_ERROR the check box sets at once.
    CHkErrorDlg(DWORD hotkey1, DWORD hotkey2, DWORD& flags);

    HWND m_listHotkeys = nullptr;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;

private:
    void OnDontShowAgain();

    DWORD m_hotkeys[2];
    DWORD& m_flags;
};

// Runs the dialog; its result is of no use to the caller.
void ShowHotkeyErrorDialog(HWND owner, DWORD hotkey1, DWORD hotkey2, DWORD& flags);
