// The modal settings and about dialog: the animated about console, the link
// to the product's web site, autostart and the daily update check, the two
// hotkey fields and the language list. It edits the options it is given and
// only on OK; it saves and applies nothing itself.
#pragma once

#include <windows.h>

#include <string>

#include "kit/Dialog.h"
#include "kit/Hyperlink.h"
#include "settings/AnimatedConsole.h"
#include "settings/HotkeyCtrl.h"

// The options the dialog shows and, on OK, writes: the options word (its
// autostart, update-check and no-hotkey-error bits), the two hotkey words
// (their low words), the active language and the requested one.
struct SettingsFields {
    DWORD& flags;
    DWORD& hotkey1;
    DWORD& hotkey2;
    const std::wstring& langFile;
    std::wstring& newLangFile;
};

// The product's web site: the link's target.
extern const wchar_t* const kProductWebSite;

class CSettingsDlg : public kit::Dialog {
public:
    explicit CSettingsDlg(SettingsFields fields);

    CAnimatedConsole m_console;
    CWinHotkeyCtrl m_hotkey1;
    CWinHotkeyCtrl m_hotkey2;
    kit::Hyperlink m_link;
    HWND m_cbLanguage = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void DoDataExchange();
    void FillLanguages();

    SettingsFields m_fields;
};

// Runs the dialog over the given options; IDOK when they were written.
INT_PTR RunSettingsDialog(HWND owner, SettingsFields fields);
