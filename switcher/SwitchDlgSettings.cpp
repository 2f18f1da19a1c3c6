// The settings dialog as the switcher runs it, and the global hotkeys'
// registration with the report of those that fail.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "kit/MessageBox.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"
#include "settings/HkErrorDlg.h"
#include "settings/SettingsDlg.h"

void CSwitchDlg::OnSettings() {
    const BOOL wasVisible = m_bVisible;
    SettingsFields fields{theApp.m_dwFlags, theApp.m_dwHotkey1, theApp.m_dwHotkey2, theApp.m_strLangFile,
                          theApp.m_strNewLangFile};
    if (RunSettingsDialog(hwnd(), fields) == IDOK) {
        if (theApp.m_strNewLangFile != theApp.m_strLangFile &&
            !theApp.LoadLanguageFile(theApp.m_strNewLangFile.c_str())) {
            kit::AppMessageBox(kit::ResString(IDS_LANG_LOAD_FAILED), MB_ICONERROR, hwnd());
        }
        theApp.SaveSettings();
        ::KillTimer(hwnd(), qv::TIMER_UPDATE_CHECK);
        if (theApp.m_dwFlags & qv::FLAG_CHECK_UPDATES) ::SetTimer(hwnd(), qv::TIMER_UPDATE_CHECK, 1200000, nullptr);
        RegisterHotkeys(TRUE);
    }
    if (wasVisible) ::SetTimer(hwnd(), qv::TIMER_RESHOW, 100, nullptr);
}

void CSwitchDlg::RegisterHotkeys(BOOL bRegister) {
    DWORD* words[2] = {&theApp.m_dwHotkey1, &theApp.m_dwHotkey2};
    for (int i = 0; i < 2; ++i) {
        if (*words[i] & (qv::HOTKEY_REGISTERED | qv::HOTKEY_FAILED)) ::UnregisterHotKey(hwnd(), qv::ID_HOTKEY1 + i);
        *words[i] &= ~(qv::HOTKEY_REGISTERED | qv::HOTKEY_FAILED);
    }
    if (!bRegister) return;
    bool failed = false;
    for (int i = 0; i < 2; ++i) {
        const UINT vk = *words[i] & 0xFF;
        if (vk == 0) continue;
        if (::RegisterHotKey(hwnd(), qv::ID_HOTKEY1 + i, (*words[i] >> 8) & 0xFF, vk)) {
            *words[i] |= qv::HOTKEY_REGISTERED;
        } else {
            *words[i] |= qv::HOTKEY_FAILED;
            failed = true;
        }
    }
    if (failed && !(theApp.m_dwFlags & qv::FLAG_NO_HOTKEY_ERROR)) {
        ShowHotkeyErrorDialog(hwnd(), theApp.m_dwHotkey1, theApp.m_dwHotkey2, theApp.m_dwFlags);
    }
}
