// Which task the switcher selects: on opening, on a further Tab, arrow or
// wheel turn, and for each key of the switcher window.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"

namespace qv {

// The index of the task the foreground window `fg` belongs to, or -1.
// `owners` holds each task's owner root in task order, `root` is
// OwnerRoot(fg). An owned window that asks for its own taskbar button
// (WS_EX_APPWINDOW) is looked up by its own handle before its root's.
int FindForegroundTask(const std::vector<WindowId>& owners, WindowId fg, WindowId root,
                       bool fgIsAppWindow);

// The task selected when the switcher opens with `code` (one of SWITCH_*)
// over `n` tasks, where `foregroundTask` is the foreground window's task or
// -1. -1 when there are no tasks.
int StartIndex(unsigned code, int n, int foregroundTask);

// cur + delta wrapped over n tasks: a negative sum gets n added once, then
// the truncating remainder is taken. With cur = -1 (nothing focused) +1
// gives task 0 and -1 gives task n - 2. -1 when n is 0; any result outside
// 0..n-1 means there is nothing to select.
int WrapIndex(int cur, int delta, int n);

// The step of a wheel turn: toward the user (negative delta) moves forward.
int WheelStep(int wheelDelta);

enum class KeyCommand {
    None,
    Move,  // arg: the step, +1 or -1
    Select,  // arg: the task index
    Activate,
    Cancel,
    Settings,
    Close,
    Minimize,
    Maximize,
    Restore,
    Terminate,
    Run,
    ToggleFullScreen,
    Exit,
};

struct KeyAction {
    KeyCommand command = KeyCommand::None;
    int arg = 0;

    friend bool operator==(const KeyAction& a, const KeyAction& b) {
        return a.command == b.command && a.arg == b.arg;
    }
};

// What a key-down does in the switcher window, by virtual-key code alone
// (Alt held or not), with Shift sampled when the key is handled. Selections
// that have no task to land on (n = 0) are None.
KeyAction MapSwitcherKey(unsigned vk, bool shiftDown, int n);

}  // namespace qv
