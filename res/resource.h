// Resource ids of Quorvex.exe. Plain #defines so that both the resource
// script and the C++ code can include this file.
#pragma once

// Application icon, main menu and its accelerators.
#define IDR_MAINFRAME 128
#define IDI_MAINFRAME 128

// Dialog templates.
#define IDD_SWITCHER 102
#define IDD_HKERROR_DIALOG 103
#define IDD_SETTINGS_DIALOG 145

// Button icons for the dark theme...
#define IDI_MENU_DARK 130
#define IDI_SETTINGS_DARK 131
#define IDI_FULL_SCREEN_DARK 132
#define IDI_CLOSE_DARK 134
#define IDI_RUN_DARK 135
#define IDI_TERMINATE_DARK 136
// ...and for the light theme.
#define IDI_CLOSE_LIGHT 139
#define IDI_FULL_SCREEN_LIGHT 140
#define IDI_MENU_LIGHT 141
#define IDI_RUN_LIGHT 142
#define IDI_SETTINGS_LIGHT 143
#define IDI_TERMINATE_LIGHT 144

// Controls of the switcher window.
#define IDC_TASK_PANEL 1000
#define IDC_SETTINGS 1002
#define IDC_FULL_SCREEN 1003
#define IDC_MENU 1004
#define IDC_TITLE 1005
#define IDC_CLOSE 1006
#define IDC_TERMINATE 1007
#define IDC_RUN 1008
#define IDC_PREVIEW_BORDER 1009

// Controls of the hotkey error dialog.
#define IDC_ERROR_ICON 1010
#define IDC_ERROR_TEXT 1011
#define IDC_HOTKEY_LIST 1012
#define IDC_DONT_SHOW 1013

// Controls of the settings dialog.
#define IDC_AUTOSTART 1014
#define IDC_CHECK_UPDATES 1015
#define IDC_HOTKEY1 1017
#define IDC_HOTKEY2 1018
#define IDC_CONSOLE 1019
#define IDC_LINK 1020
#define IDC_LANGUAGE 1021

// Menu commands.
#define ID_LARGE_ICONS 32771
#define ID_DARK_THEME 32777
#define ID_COMPACT_MODE 32778
#define ID_EXIT 32779
#define ID_SHOW 32781
#define ID_CHECK_UPDATES 32788
#define ID_SETTINGS 32789
#define ID_REPLACE_ALT_TAB 32790
#define ID_REPLACE_WIN_TAB 32791
#define ID_SIZE_SMALL 32793
#define ID_SIZE_MEDIUM 32794
#define ID_SIZE_LARGE 32795
#define ID_SIZE_FULL_SCREEN 32796
#define ID_TASK_CLOSE 32798
#define ID_TASK_TERMINATE 32799
#define ID_TASK_MINIMIZE 32800
#define ID_TASK_MAXIMIZE 32801
#define ID_TASK_RESTORE 32802
#define ID_TASK_RUN 32803

// Strings. The language files replace all of them but the application title.
#define IDS_SETTINGS 1002
#define IDS_FULL_SCREEN 1003
#define IDS_MENU 1004
#define IDS_CLOSE 1006
#define IDS_TERMINATE 1007
#define IDS_RUN 1008
#define IDS_CLOSE_TIP 2006
#define IDS_TERMINATE_TIP 2007
#define IDS_RUN_TIP 2008
#define IDS_UNKNOWN_APP 8000
#define IDS_METRO_APP 8001
#define IDS_HOTKEY1 8084  // the same numbers as the hotkey registration ids
#define IDS_HOTKEY2 8085
#define IDS_HOTKEY 8090
#define IDS_DESCRIPTION 8091
#define IDS_WELCOME_TITLE 8100
#define IDS_WELCOME_TEXT 8101
#define IDS_LATEST_VERSION 34200
#define IDS_NEW_VERSION 34201
#define IDS_KEYS_MULTIMEDIA 34500
#define IDS_KEYS_STANDARD 34501
#define IDS_KEYS_FUNCTIONALITY 34502
#define IDS_MOD_WIN 34503
#define IDS_MOD_CTRL 34504
#define IDS_MOD_SHIFT 34505
#define IDS_MOD_ALT 34506
#define IDS_HOTKEY_NONE 34507
#define IDS_LANG_LOAD_FAILED 35799
#define IDS_APP_TITLE 57344

// The product's web host: the settings dialog's link caption, the about
// text and the update addresses. A narrow literal; in C++ write
// L"" QV_WEB_HOST for the wide form.
#define QV_WEB_HOST "quorvex.example.com"
