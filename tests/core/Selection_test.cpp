#include "core/Selection.h"

#include <gtest/gtest.h>

#include <map>

#include "core/Options.h"
#include "core/OwnerRoot.h"

namespace qv {

static void PrintTo(const KeyAction& a, std::ostream* os) {
    *os << "{command " << static_cast<int>(a.command) << ", arg " << a.arg << "}";
}

namespace {

TEST(StartIndex, ByCodeAndForegroundTask) {
    struct Case {
        unsigned code;
        int n;
        int fg;
        int expected;
    } cases[] = {
        {SWITCH_NEXT, 5, 0, 1},
        {SWITCH_NEXT_WIN, 5, 0, 1},
        {SWITCH_NEXT, 5, 4, 0},       // wraps forward
        {SWITCH_PREV, 5, 0, 4},       // wraps backward to the last
        {SWITCH_PREV_WIN, 5, 2, 1},
        {SWITCH_NEXT, 5, -1, 0},      // no foreground task
        {SWITCH_PREV, 5, -1, 3},      // n - 2, not the last task
        {SWITCH_PREV_WIN, 5, -1, 3},
        {SWITCH_NEXT, 1, 0, 0},
        {SWITCH_PREV, 1, 0, 0},
        {SWITCH_PREV, 1, -1, 0},
        {SWITCH_SHOW, 5, 3, 0},       // tray: the first task whatever the foreground
        {SWITCH_SHOW, 1, -1, 0},
        {SWITCH_NEXT, 5, 7, 0},       // an index past the list counts as none
        {SWITCH_NEXT, 0, -1, -1},
        {SWITCH_SHOW, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " n " << c.n << " fg " << c.fg);
        EXPECT_EQ(StartIndex(c.code, c.n, c.fg), c.expected);
    }
}

TEST(WrapIndex, WrapsBothWaysAndFromNothingFocused) {
    struct Case {
        int cur, delta, n, expected;
    } cases[] = {
        {0, 1, 3, 1},
        {2, 1, 3, 0},
        {0, -1, 3, 2},
        {-1, 1, 3, 0},
        {-1, -1, 3, 1},  // n - 2
        {-1, -1, 1, 0},
        {0, 1, 1, 0},    // one task: the same task again
        {0, -1, 1, 0},
        {-1, -1, 0, -1},
        // The remainder keeps the dividend's sign: a step that stays negative
        // after one wrap selects nothing, and the switcher then hides.
        {0, -5, 3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " + " << c.delta << " over " << c.n);
        EXPECT_EQ(WrapIndex(c.cur, c.delta, c.n), c.expected);
    }
}

TEST(WheelStep, TowardTheUserMovesForward) {
    EXPECT_EQ(WheelStep(-120), 1);
    EXPECT_EQ(WheelStep(120), -1);
    EXPECT_EQ(WheelStep(0), -1);
}

TEST(SwitcherKeys, Table) {
    using K = KeyCommand;
    struct Case {
        unsigned vk;
        bool shift;
        int n;
        KeyAction expected;
    } cases[] = {
        {0x09, false, 5, {K::Move, 1}},
        {0x09, true, 5, {K::Move, -1}},
        {0x25, false, 5, {K::Move, -1}},
        {0x26, true, 5, {K::Move, -1}},
        {0x27, false, 5, {K::Move, 1}},
        {0x28, false, 5, {K::Move, 1}},
        {0x28, false, 0, {K::Move, 1}},  // moving with no tasks hides: left to the move
        {0x0D, false, 5, {K::Activate}},
        {0x20, false, 5, {K::Activate}},
        {0x1B, false, 5, {K::Cancel}},
        {0x21, false, 5, {K::Select, 0}},
        {0x24, false, 5, {K::Select, 0}},
        {0x22, false, 5, {K::Select, 4}},
        {0x23, false, 5, {K::Select, 4}},
        {0x24, false, 0, {}},
        {0x23, false, 0, {}},
        {0x71, false, 5, {K::Settings}},
        {0x73, false, 5, {K::Close}},
        {0x74, false, 5, {K::Minimize}},
        {0x75, false, 5, {K::Maximize}},
        {0x76, false, 5, {K::Restore}},
        {0x77, false, 5, {K::Terminate}},
        {0x78, false, 5, {K::Run}},
        {0x7A, false, 5, {K::ToggleFullScreen}},
        {0x7B, false, 5, {K::Exit}},
        {0x70, false, 5, {}},  // F1
        {0x72, false, 5, {}},  // F3
        {0x79, false, 5, {}},  // F10
        {0x12, false, 5, {}},  // Alt alone
        {0x41, false, 5, {}},  // a letter
        {0x2F, false, 5, {}},  // just below the digits
        {0x3A, false, 5, {}},  // just above
        {0x6A, false, 5, {}},  // numpad multiply, just above the keypad digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " shift " << c.shift << " n " << c.n);
        EXPECT_EQ(MapSwitcherKey(c.vk, c.shift, c.n), c.expected);
    }
}

TEST(SwitcherKeys, DigitsSelectByPositionClampedToTheLastTask) {
    struct Case {
        unsigned digit;
        int n;
        int expected;  // -1: nothing
    } cases[] = {
        {1, 12, 0}, {9, 12, 8}, {0, 12, 9}, {5, 3, 2}, {0, 3, 2}, {1, 1, 0}, {1, 0, -1}, {0, 0, -1},
    };
    for (const Case& c : cases) {
        for (unsigned base : {0x30u, 0x60u}) {  // top row and keypad
            SCOPED_TRACE(testing::Message() << "vk " << base + c.digit << " n " << c.n);
            const KeyAction want =
                c.expected < 0 ? KeyAction{} : KeyAction{KeyCommand::Select, c.expected};
            EXPECT_EQ(MapSwitcherKey(base + c.digit, false, c.n), want);
        }
    }
}

// Windows 1..: 10 and 20 are application windows, 11 a dialog owned by 10,
// 12 a dialog owned by 11, 21 an owned window with its own taskbar button
// listed as a task of its own, 30 owned by the shell window 99.
class ForegroundTask : public testing::Test {
protected:
    std::map<WindowId, WindowId> owner_ = {{11, 10}, {12, 11}, {21, 20}, {30, 99}, {99, 0}};
    std::function<WindowId(WindowId)> ownerOf_ = [this](WindowId w) {
        const auto it = owner_.find(w);
        return it == owner_.end() ? WindowId{0} : it->second;
    };
    WindowId Root(WindowId w) { return OwnerRoot(w, 99, ownerOf_); }
};

TEST_F(ForegroundTask, OwnerRootStopsAtTheShellWindow) {
    EXPECT_EQ(Root(10), 10u);
    EXPECT_EQ(Root(12), 10u);
    EXPECT_EQ(Root(30), 30u);
}

TEST_F(ForegroundTask, OwnerLoopEnds) {
    owner_[40] = 41;
    owner_[41] = 40;
    const WindowId r = Root(40);
    EXPECT_TRUE(r == 40 || r == 41);
}

TEST_F(ForegroundTask, Lookup) {
    const std::vector<WindowId> owners = {20, 10, 21, 10};
    struct Case {
        WindowId fg;
        bool appWindow;
        int expected;
    } cases[] = {
        {10, false, 1},  // the first of two tasks with that owner
        {12, false, 1},  // an owned dialog counts as its application's task
        {12, true, 1},   // app window not listed itself: falls back to its root
        {21, true, 2},   // app window listed: its own task first
        {21, false, 0},  // without the style: its root's task
        {20, true, 0},   // the style on an unowned window changes nothing
        {30, false, -1},
        {55, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fg " << c.fg << " appwindow " << c.appWindow);
        EXPECT_EQ(FindForegroundTask(owners, c.fg, Root(c.fg), c.appWindow), c.expected);
    }
}

}  // namespace
}  // namespace qv
