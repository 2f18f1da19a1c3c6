#include "kit/Foreground.h"

namespace {

constexpr UINT kProbeTimeoutMs = 250;

DWORD WindowThread(HWND hwnd) {
    return hwnd ? ::GetWindowThreadProcessId(hwnd, nullptr) : 0;
}

// Two Alt taps: the foreground lock lets a process that has just seen input
// take the foreground.
void TapAltTwice() {
    INPUT inputs[4] = {};
    const DWORD flags[4] = {KEYEVENTF_EXTENDEDKEY, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0,
                            KEYEVENTF_KEYUP};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = VK_MENU;
        inputs[i].ki.dwFlags = flags[i];
    }
    ::SendInput(4, inputs, sizeof(INPUT));
}

}  // namespace

void SwitchToUnansweringWindow(HWND hwnd) {
    ::SetForegroundWindow(hwnd);
    HANDLE thread = ::CreateThread(
        nullptr, 0,
        [](void* target) -> DWORD {
            HWND window = static_cast<HWND>(target);
            ::SwitchToThisWindow(window, TRUE);
            // The window answers again. While it could not take the
            // activation, the system may have handed the foreground to the
            // desktop; unless someone else has taken it since, it is the
            // window's.
            const HWND now = ::GetForegroundWindow();
            if (!now || now == ::GetDesktopWindow()) ::SetForegroundWindow(window);
            return 0;
        },
        hwnd, 0, nullptr);
    if (thread)
        ::CloseHandle(thread);
    else
        ::SwitchToThisWindow(hwnd, TRUE);
}

BOOL ForceForegroundWindow(HWND hwnd, BOOL bRestore) {
    return ForceForeground(hwnd, bRestore) == ForegroundOutcome::Won;
}

ForegroundOutcome ForceForeground(HWND hwnd, BOOL bRestore) {
    if (!::IsWindow(hwnd)) return ForegroundOutcome::NoWindow;
    if (::IsHungAppWindow(hwnd)) return ForegroundOutcome::NotAnswering;

    // A window that does not answer within the probe time would keep us
    // waiting on every later call; other failures (a refused message from a
    // higher integrity level, say) do not mean it is hung.
    DWORD_PTR unused = 0;
    ::SetLastError(0);
    if (!::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kProbeTimeoutMs, &unused)) {
        const DWORD error = ::GetLastError();
        if (error == 0 || error == ERROR_TIMEOUT) return ForegroundOutcome::NotAnswering;
    }

    BOOL result = TRUE;
    HWND fg = ::GetForegroundWindow();
    if (fg != hwnd) {
        ::BringWindowToTop(hwnd);
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        if (!::SetForegroundWindow(hwnd)) {
            // Joined input queues share the foreground right, so borrow it
            // from the thread that holds it (the taskbar's when nobody does).
            if (!fg) fg = ::FindWindowW(L"Shell_TrayWnd", nullptr);
            const DWORD fgThread = WindowThread(fg);
            const DWORD ownThread = WindowThread(hwnd);
            ::AttachThreadInput(fgThread, ownThread, TRUE);
            if (!::SetForegroundWindow(hwnd)) {
                TapAltTwice();
                result = ::SetForegroundWindow(hwnd);
            }
            ::AttachThreadInput(fgThread, ownThread, FALSE);
        }
    }
    if (::IsIconic(hwnd) && bRestore) ::PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    return result ? ForegroundOutcome::Won : ForegroundOutcome::Refused;
}
