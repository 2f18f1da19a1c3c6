// The switcher's side of the update check: the menu command, the start of a
// check, and the handling of its result.
#include "switcher/SwitchDlg.h"

#include "core/Options.h"
#include "core/FormatCheck.h"
#include "core/Version.h"
#include "kit/MessageBox.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"

void CSwitchDlg::OnCheckForUpdates() { StartUpdateCheck(TRUE); }

void CSwitchDlg::StartUpdateCheck(BOOL bInteractive) {
    // A request while a check runs is dropped without a word.
    m_updateCheck.Start(hwnd(), bInteractive != FALSE);
}

LRESULT CSwitchDlg::OnUpdateResult(WPARAM wParam, LPARAM lParam) {
    // Another program can post this message too: only the result our own
    // worker posted may ask the user anything or lead to a download.
    if (!m_updateCheck.TakeResult(wParam, lParam)) return 0;

    if (wParam == 0) {
        kit::AppMessageBox(kit::ResString(IDS_LATEST_VERSION), MB_ICONINFORMATION, hwnd());
        return 0;
    }
    const qv::Version v = qv::UnpackVersion(static_cast<uint32_t>(lParam));
    const std::wstring text = qv::FormatIntegers(kit::ResString(IDS_NEW_VERSION), {v.major, v.minor, v.build});
    if (kit::AppMessageBox(text, MB_YESNO | MB_ICONINFORMATION, hwnd()) == IDYES) m_updateCheck.DownloadAndStartSetup();
    return 0;
}
