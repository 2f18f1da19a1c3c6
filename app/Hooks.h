// The low-level keyboard and mouse hooks of the switcher and the tick of the
// key-release watchdog that backs up the keyboard hook.
#pragma once

#include <windows.h>

// Given to SetWindowsHookExW with WH_KEYBOARD_LL; runs CSwitchApp::KeyboardHookProc.
LRESULT CALLBACK LowLevelKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
// Given to SetWindowsHookExW with WH_MOUSE_LL while the switcher is shown.
LRESULT CALLBACK LowLevelMouseProc(int nCode, WPARAM wParam, LPARAM lParam);
// The switcher's WM_TIMER handler calls this for TIMER_KEY_RELEASE.
void OnKeyReleaseTick();
