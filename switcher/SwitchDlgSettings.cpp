// The Settings command: runs the settings dialog and applies what it changed.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "kit/MessageBox.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"
#include "settings/SettingsDlg.h"

// The dialog edits the application's options in place, and only on OK.
INT_PTR CSwitchDlg::RunSettingsDialog() {
    SettingsFields fields{theApp.m_dwFlags, theApp.m_dwHotkey1, theApp.m_dwHotkey2, theApp.m_strLangFile,
                          theApp.m_strNewLangFile};
    return ::RunSettingsDialog(hwnd(), fields);
}

void CSwitchDlg::OnSettings() {
    const BOOL wasVisible = m_bVisible;
    // The dialog takes the activation, which hides the switcher; hiding it
    // first keeps that from depending on how the activation arrives.
    HideSwitcher();
    if (RunSettingsDialog() == IDOK) {
        if (theApp.m_strNewLangFile != theApp.m_strLangFile &&
            !theApp.LoadLanguageFile(theApp.m_strNewLangFile.c_str())) {
            kit::AppMessageBox(kit::ResString(IDS_LANG_LOAD_FAILED), MB_ICONERROR);
        }
        theApp.SaveSettings();
        RestartUpdateCheckTimer();
        RegisterHotkeys(TRUE);
    }
    // Back as for Win+Tab once the dialog has gone.
    if (wasVisible) ::SetTimer(hwnd(), qv::TIMER_RESHOW, 100, nullptr);
}
