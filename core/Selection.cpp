/*
 * Pure functions that pick the switcher's selection: the foreground window's task, the index on
 * opening, wrapped moves, the wheel's direction and each key's command. All work on a task count n
 * and give -1 or KeyCommand::None when there is nothing to select.
 */
#include "core/Selection.h"

#include <algorithm>

#include "core/Options.h"

namespace qv {
namespace {

// Virtual-key codes of the switcher's keys.
constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkPrior = 0x21;
constexpr unsigned kVkNext = 0x22;
constexpr unsigned kVkEnd = 0x23;
constexpr unsigned kVkHome = 0x24;
constexpr unsigned kVkLeft = 0x25;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkRight = 0x27;
constexpr unsigned kVkDown = 0x28;
constexpr unsigned kVk0 = 0x30;
constexpr unsigned kVk9 = 0x39;
constexpr unsigned kVkNumpad0 = 0x60;
constexpr unsigned kVkNumpad9 = 0x69;
constexpr unsigned kVkF2 = 0x71;
constexpr unsigned kVkF4 = 0x73;
constexpr unsigned kVkF5 = 0x74;
constexpr unsigned kVkF6 = 0x75;
constexpr unsigned kVkF7 = 0x76;
constexpr unsigned kVkF8 = 0x77;
constexpr unsigned kVkF9 = 0x78;
constexpr unsigned kVkF11 = 0x7A;
constexpr unsigned kVkF12 = 0x7B;

int FirstTaskOf(const std::vector<WindowId>& owners, WindowId window) {
    // The lowest index wins when several tasks share an owner.
    const auto it = std::find(owners.begin(), owners.end(), window);
    return it == owners.end() ? -1 : static_cast<int>(it - owners.begin());
}

KeyAction SelectIfAny(int index) {
    return index >= 0 ? KeyAction{KeyCommand::Select, index} : KeyAction{};
}

// Digit 1 is the first task, 0 the tenth; past the end, the last.
KeyAction SelectDigit(unsigned digit, int n) {
    // Example: digit 3 with n = 2 wants 2 and gets min(2, 1) = 1, the last task; with n = 0 the
    // result is -1, so SelectIfAny gives None.
    const int wanted = digit == 0 ? 9 : static_cast<int>(digit) - 1;
    return SelectIfAny(std::min(wanted, n - 1));
}

}  // namespace

int FindForegroundTask(const std::vector<WindowId>& owners, WindowId fg, WindowId root,
                       bool fgIsAppWindow) {
    const WindowId wanted = (root != fg && fgIsAppWindow) ? fg : root;
    int index = FirstTaskOf(owners, wanted);
    if (index < 0 && wanted == fg && root != fg) index = FirstTaskOf(owners, root);
    return index;
}

int StartIndex(unsigned code, int n, int foregroundTask) {
    if (n <= 0) return -1;
    // SWITCH_SHOW starts at the first task whatever the foreground is.
    if (code == SWITCH_SHOW) return 0;
    const bool known = foregroundTask >= 0 && foregroundTask < n;
    // With the foreground unknown, the base is the last task, so a forward code wraps to 0: n = 5
    // gives WrapIndex(4, 1, 5) = 0.
    const int base = known ? foregroundTask : n - 1;
    const int step = (code == SWITCH_NEXT || code == SWITCH_NEXT_WIN) ? 1 : -1;
    return WrapIndex(base, step, n);
}

int WrapIndex(int cur, int delta, int n) {
    if (n <= 0) return -1;
    // 64 bits: a caller's garbage must not overflow on the way to "nothing".
    int64_t i = int64_t{cur} + delta;
    // Example: cur = -1, delta = -1, n = 5 gives -2 + 5 = 3.
    if (i < 0) i += n;
    return static_cast<int>(i % n);
}

int WheelStep(int wheelDelta) { return wheelDelta < 0 ? 1 : -1; }

KeyAction MapSwitcherKey(unsigned vk, bool shiftDown, int n) {
    // The ranges start above 0, because 0 selects the tenth task and is handled in the switch.
    if (vk >= kVk0 + 1 && vk <= kVk9) return SelectDigit(vk - kVk0, n);
    if (vk >= kVkNumpad0 + 1 && vk <= kVkNumpad9) return SelectDigit(vk - kVkNumpad0, n);
    switch (vk) {
    case kVkTab: return {KeyCommand::Move, shiftDown ? -1 : 1};
    case kVkReturn:
    case kVkSpace: return {KeyCommand::Activate};
    case kVkEscape: return {KeyCommand::Cancel};
    case kVkPrior:
    // With no tasks, -1 goes through SelectIfAny and becomes None.
    case kVkHome: return SelectIfAny(n > 0 ? 0 : -1);
    case kVkNext:
    case kVkEnd: return SelectIfAny(n - 1);
    case kVkLeft:
    case kVkUp: return {KeyCommand::Move, -1};
    case kVkRight:
    case kVkDown: return {KeyCommand::Move, 1};
    case kVk0:
    case kVkNumpad0: return SelectDigit(0, n);
    case kVkF2: return {KeyCommand::Settings};
    case kVkF4: return {KeyCommand::Close};
    case kVkF5: return {KeyCommand::Minimize};
    case kVkF6: return {KeyCommand::Maximize};
    case kVkF7: return {KeyCommand::Restore};
    case kVkF8: return {KeyCommand::Terminate};
    case kVkF9: return {KeyCommand::Run};
    case kVkF11: return {KeyCommand::ToggleFullScreen};
    case kVkF12: return {KeyCommand::Exit};
    default: return {};
    }
}

}  // namespace qv
