// Where a task is: the window that activating it brings to the front, and the
// monitor that holds it. Both ask the live windows, not the recorded ones.
#pragma once

#include <vector>

#include "core/TaskPlatform.h"

namespace qv {

// The owner's last active popup when it is a visible window, else the first
// of windows[0 .. count) that still is one; 0 when there is none.
WindowId FindActivationTarget(TaskPlatform& platform, WindowId owner, const WindowId* windows, int count);

// The index of the monitor holding the largest part of rect; ties go to the
// lower index, and 0 when no monitor meets it.
int ChooseMonitor(const Rect& rect, const std::vector<Rect>& monitors);

// The monitor of a task: its owner's last active popup (else lastWindow)
// measured by its restored rectangle when minimized. 0 whenever the window
// cannot be measured or there is at most one monitor.
int FindTaskMonitor(TaskPlatform& platform, WindowId owner, WindowId lastWindow,
                    const std::vector<Rect>& monitors);

}  // namespace qv
