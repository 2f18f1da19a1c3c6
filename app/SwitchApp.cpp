/*
 * Runs the whole program: parses the command line, checks the Windows version, hands the request
 * to a copy already running, then reads settings and language, shows the switcher dialog modally
 * and saves the settings once it closes.
 */
#include "app/SwitchApp.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/CommandLineInfo.h"
#include "core/FixedTexts.h"
#include "kit/MessageBox.h"
#include "kit/WinVersion.h"
#include "switcher/SwitchDlg.h"

CSwitchApp theApp;

CSwitchApp::CSwitchApp() = default;
CSwitchApp::~CSwitchApp() = default;

BOOL CSwitchApp::InitInstance() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);

    CCustomCommandLineInfo cmdInfo;
    kit::ParseCommandLine(cmdInfo);
    const DWORD bits = cmdInfo.m_dwCmdLineFlags;

    // Version 6.1 is Windows 7; NOCHECKVER skips this check.
    if (!kit::IsWindowsVersionOrLater(6, 1) && !(bits & qv::CMDLINE_NOCHECKVER)) {
        kit::AppMessageBox(qv::TEXT_NEEDS_WINDOWS_7, MB_OK);
        return FALSE;
    }

    if (!(bits & qv::CMDLINE_NOCHECKRUN)) {
        // A running copy is found by the dialog class and the switcher's title.
        HWND running = ::FindWindowExW(nullptr, nullptr, L"#32770", qv::SWITCHER_TITLE);
        if (::IsWindow(running)) {
            if (bits & qv::CMDLINE_STARTUP) {
                // The autostart entry met a running copy: nothing to ask of it.
            } else if (bits & qv::CMDLINE_WAIT) {
                DWORD_PTR answer = 0;
                ::SendMessageTimeoutW(running, qv::WM_SWITCHER, qv::SWITCH_REMOTE, bits, SMTO_NORMAL, 5000,
                                      &answer);
            } else {
                ::PostMessageW(running, qv::WM_SWITCHER, qv::SWITCH_REMOTE, bits);
            }
            return FALSE;
        }
    }
    if (bits & qv::CMDLINE_EXIT) return FALSE;

    ::CoInitialize(nullptr);

    ReadSettings();
    // Set after ReadSettings, so the stored flags cannot clear it.
    if (bits & qv::CMDLINE_INSTALL) m_dwFlags |= qv::FLAG_SHOW_WELCOME;
    if (!LoadInstallDateAndLanguage()) ReportLanguageLoadFailure();

    {
        CSwitchDlg dlg;
        dlg.DoModal();
        // Saved after the modal loop ends, while the dialog object still exists.
        SaveSettings();
    }
    return FALSE;
}
