/*
 * Finds where a task is by asking the live windows. FindActivationTarget picks the window to bring
 * forward, and FindTaskMonitor measures the owner's last active popup, or lastWindow, and passes
 * its rectangle to ChooseMonitor, which picks the monitor with the largest overlap.
 */
#include "core/TaskPlacement.h"

#include <algorithm>
#include <optional>

namespace qv {

namespace {

bool IsVisibleWindow(TaskPlatform& platform, WindowId hwnd) {
    return platform.IsWindow(hwnd) && platform.IsWindowVisible(hwnd);
}

}  // namespace

WindowId FindActivationTarget(TaskPlatform& platform, WindowId owner, const WindowId* windows, int count) {
    WindowId popup = platform.LastActivePopup(owner);
    // A destroyed or hidden popup falls through to the recorded windows, in their order.
    if (IsVisibleWindow(platform, popup)) return popup;
    for (int i = 0; i < count; ++i) {
        if (IsVisibleWindow(platform, windows[i])) return windows[i];
    }
    return 0;
}

int ChooseMonitor(const Rect& rect, const std::vector<Rect>& monitors) {
    int best = 0;
    // 64 bits: two huge rectangles would overflow a 32-bit product.
    int64_t bestArea = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Rect& m = monitors[i];
        // cut is the intersection of rect and the monitor; an empty one means no overlap.
        Rect cut{std::max(rect.left, m.left), std::max(rect.top, m.top), std::min(rect.right, m.right),
                     std::min(rect.bottom, m.bottom)};
        if (IsEmptyRect(cut)) continue;
        int64_t area = (int64_t(cut.bottom) - cut.top) * (int64_t(cut.right) - cut.left);
        // Strict comparison keeps the lower index on ties, and bestArea starting at 0 leaves 0
        // when nothing overlaps: 100x50 on monitor 0 and 200x50 on monitor 1 gives 1.
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int FindTaskMonitor(TaskPlatform& platform, WindowId owner, WindowId lastWindow,
                    const std::vector<Rect>& monitors) {
    WindowId hwnd = platform.LastActivePopup(owner);
    if (!hwnd) hwnd = lastWindow;
    // With zero or one monitor the window is not measured at all.
    if (monitors.size() <= 1) return 0;
    // A minimized window's rectangle lies off screen; its restored one tells
    // where it will come back.
    std::optional<Rect> rect = platform.IsIconic(hwnd) ? platform.NormalRect(hwnd) : platform.WindowRect(hwnd);
    return rect ? ChooseMonitor(*rect, monitors) : 0;
}

}  // namespace qv
