// The application object: the state every subsystem shares and the start-up.
#pragma once

#include <windows.h>
#include <string>

#include "core/Options.h"

class CSwitchDlg;

class CSwitchApp {
public:
    CSwitchApp();
    ~CSwitchApp();

    // The start-up: runs the whole program and always returns FALSE.
    BOOL InitInstance();

    // Keyboard hook work (see app/KeyboardHook.cpp).
    LRESULT KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);

    // Settings persistence (see app/Settings.cpp).
    void ReadSettings();
    BOOL LoadInstallDateAndLanguage();
    BOOL SaveSettings();
    // "LastUpdate", the time of the last fetched version file (a FILETIME
    // count); 0 when it cannot be read.
    int64_t ReadLastUpdate() const;
    // Language (see app/Language.cpp). Installs the manager for this name,
    // or the built-in texts for NULL, "" or a file that fails (then FALSE).
    BOOL LoadLanguageFile(LPCWSTR name);
    // After the settings dialog's OK: loads m_strNewLangFile when it differs
    // from m_strLangFile and reports a file that fails.
    void ApplyRequestedLanguage();
    // Message 35799, as the current manager gives it.
    void ReportLanguageLoadFailure();

    // The switcher window while it exists, else NULL.
    HWND MainWindow() const { return m_hwndMain; }

    DWORD m_dwFlags = qv::FLAGS_DEFAULT;
    DWORD m_dwHotkey1 = 0;
    DWORD m_dwHotkey2 = 0;
    DWORD m_nSwallowedKey = 0;
    DWORD m_dwPassedKeys = 0;  // PASSED_* bits of the keyboard hook
    DWORD m_dwModifierState = 0;
    HHOOK m_hKeyboardHook = nullptr;
    HHOOK m_hMouseHook = nullptr;
    std::wstring m_strLangFile;
    std::wstring m_strNewLangFile;

    // Set by the switcher dialog from its creation to its destruction.
    HWND m_hwndMain = nullptr;
    CSwitchDlg* m_pMainDlg = nullptr;
    // Whether a popup menu of the switcher is being tracked (read by the hook).
    BOOL* m_pbMenuOpen = nullptr;
    HINSTANCE m_hInstance = nullptr;
};

extern CSwitchApp theApp;
