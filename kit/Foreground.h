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

// The Alt+Tab fall-back for a window that does not answer, without waiting
// for it: the foreground goes to the window at once (that request does not
// wait for an answer), and SwitchToThisWindow runs on a thread of its own,
// since the call itself waits until the window answers (Wine sends the
// window its move and waits).
void SwitchToUnansweringWindow(HWND hwnd);
