// The close watch that follows Close and Terminate: one check at once, then
// one per timer tick until the task's window has gone or the polls run out.
// The switcher keeps the state (the watched task index and the count of
// polls that found it still there); these functions decide each step.
#pragma once

namespace qv {

constexpr unsigned CLOSE_POLL_PERIOD_MS = 50;
// The tick after the one that finds the count above this stops the timer
// unchecked: one check at the command and at most 201 by the timer, about
// ten seconds in all.
constexpr int CLOSE_POLL_LIMIT = 200;

enum class CloseCheck {
    StillThere,  // the window is there and shown: poll again
    Gone,        // the window has gone or hides: rebuild the list, watch over
    Over,        // nothing to watch (no task, or the list was emptied): watch over
};

// One check of task `closingTask` among `taskCount` tasks. `windowShown`(i)
// tells whether task i's owner window still exists and is visible; it is
// asked only for an index in range.
template <typename Shown>
CloseCheck CheckClosing(int closingTask, int taskCount, Shown windowShown) {
    if (closingTask < 0) return CloseCheck::Over;
    // Hiding the switcher empties the list: the task can no longer be named.
    if (closingTask > taskCount - 1) return CloseCheck::Over;
    return windowShown(closingTask) ? CloseCheck::StillThere : CloseCheck::Gone;
}

// One tick of the poll timer. `check` runs one check and returns true when
// the watch is over. Returns true when the timer must stop; counts a poll
// that found the task still there in `polls`.
template <typename Check>
bool CloseWatchTick(int closingTask, int& polls, Check check) {
    if (polls > CLOSE_POLL_LIMIT || closingTask == -1) return true;
    if (check()) return true;
    ++polls;
    return false;
}

}  // namespace qv
