/*
 * Centres a window over its visible, non-minimised owner, or else over the work area of the chosen
 * monitor, then moves it back inside that work area.
 */
#include "kit/CenterWindow.h"

namespace kit {

void CenterWindow(HWND hwnd) {
    HWND owner = ::GetWindow(hwnd, GW_OWNER);
    MONITORINFO monitor{sizeof(monitor)};
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    RECT around = work;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &around);

    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    // Example: an owner spanning 100 to 500 and a dialog 200 wide give x = (100 + 500 - 200) / 2 =
    // 200, so the dialog spans 200 to 400.
    int x = (around.left + around.right - cx) / 2;
    int y = (around.top + around.bottom - cy) / 2;
    // Keep it whole on the monitor.
    if (x + cx > work.right) x = work.right - cx;
    if (y + cy > work.bottom) y = work.bottom - cy;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kit
