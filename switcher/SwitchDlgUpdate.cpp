// The update check. For now a request is only written to the debug output.
#include "switcher/SwitchDlg.h"

void CSwitchDlg::StartUpdateCheck(BOOL bInteractive) {
    ::OutputDebugStringW(bInteractive ? L"Quorvex: update check requested\n"
                                      : L"Quorvex: silent update check requested\n");
}

void CSwitchDlg::OnCheckForUpdates() { StartUpdateCheck(TRUE); }
