// Winning the foreground for a window of any process.
#pragma once

#include <windows.h>

// Brings hwnd to the foreground even when the foreground lock refuses a plain
// request. Non-zero when hwnd was or became the foreground window; 0 when it
// is no window, is hung, does not answer, or the last attempt failed. With
// bRestore a minimized window is restored in any case.
BOOL ForceForegroundWindow(HWND hwnd, BOOL bRestore);

// The same, telling why it failed, for callers with a fall-back of their own.
enum class ForegroundOutcome { Won, NoWindow, NotAnswering, Refused };
ForegroundOutcome ForceForeground(HWND hwnd, BOOL bRestore);

// SwitchToThisWindow (the Alt+Tab form) on a thread of its own, for a window
// that does not answer: the call itself waits until the window answers (Wine
// sends the window its move and waits), and the caller must not.
void SwitchToThisWindowWithoutWaiting(HWND hwnd);
