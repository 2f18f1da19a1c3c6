// Switching tasks with the real Quorvex.exe: the driver opens windows of its
// own, injects keys and wheel turns as a user would, and reads back which
// task the switcher names and which window ends up in the foreground.
//
// The task list follows the z-order, and the system may have top-level
// windows of its own. The driver's windows are stacked in front of them, so
// expectations are stated as positions among our windows; where a key
// reaches the end of the list, the test learns the last task from the
// switcher itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr uint32_t kFlags = kSwitchingFlags;

using SwitchingTest = SwitcherFixture;

TEST_F(SwitchingTest, AltTabOpensOnTheNextTaskAndReleasingAltActivatesTheSelection) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));
    EXPECT_TRUE(switcher.Topmost());
    EXPECT_FALSE(windows->SawKeyDown(0, VK_TAB)) << "the Tab of Alt+Tab reached the foreground window";

    keys.Tap(VK_TAB);
    ASSERT_TRUE(Selects(2));
    keys.Down(VK_LSHIFT);
    keys.Tap(VK_TAB);
    keys.Up(VK_LSHIFT);
    ASSERT_TRUE(Selects(1));
    Wheel(-WHEEL_DELTA);  // toward the user: the next task
    ASSERT_TRUE(Selects(2));
    Wheel(WHEEL_DELTA);
    ASSERT_TRUE(Selects(1));

    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(ForegroundBecomes(1));
    EXPECT_TRUE(switcher.WaitHidden());
}

TEST_F(SwitchingTest, EscWithAltHeldHidesAndLeavesTheForeground) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden()) << "Esc did not hide the switcher";
    // The release that follows has no selection left to activate.
    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(ForegroundBecomes(0));
    EXPECT_TRUE(StaysOn(0));
}

// A second start forwards its words: /next and /prev open the running
// copy's switcher beside the foreground task, /escape hides it again.
TEST_F(SwitchingTest, SecondStartWithNextOrPrevOpensTheSwitcher) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(RunToEnd(L"/next").has_value());
    ASSERT_TRUE(switcher.WaitVisible()) << "/next did not show the switcher";
    EXPECT_TRUE(Selects(1));
    ASSERT_TRUE(RunToEnd(L"-ESCAPE").has_value());
    ASSERT_TRUE(switcher.WaitHidden()) << "/escape did not hide the switcher";

    ASSERT_TRUE(ForegroundBecomes(0));
    ASSERT_TRUE(RunToEnd(L"/prev").has_value());
    ASSERT_TRUE(switcher.WaitVisible()) << "/prev did not show the switcher";
    // The task before the first one is the last: End selects it again.
    const std::wstring last = switcher.TitleLine();
    EXPECT_NE(last, windows->Title(1));
    keys.Tap(VK_END);
    EXPECT_TRUE(HoldsFor([&] { return switcher.TitleLine() == last; }));
}

TEST_F(SwitchingTest, SwitcherKeysWorkWhileAltIsHeld) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));
    const struct {
        WORD vk;
        size_t task;
    } steps[] = {{VK_DOWN, 2}, {VK_UP, 1}, {VK_RIGHT, 2}, {VK_LEFT, 1}, {VK_DOWN, 2}};
    for (const auto& step : steps) {
        keys.Tap(step.vk);
        ASSERT_TRUE(Selects(step.task)) << "after key 0x" << std::hex << step.vk;
    }
    keys.Tap(VK_RETURN);
    EXPECT_TRUE(ForegroundBecomes(2));
    EXPECT_TRUE(switcher.WaitHidden());
    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(StaysOn(2));
}

// Enough windows of our own that every digit names one of them.
TEST_F(SwitchingTest, WinTabOpensTheSwitcherAndDigitsHomeAndEndSelect) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags, 11));
    keys.Down(VK_LWIN);
    keys.Tap(VK_TAB);
    keys.Up(VK_LWIN);
    ASSERT_TRUE(switcher.WaitVisible()) << "Win+Tab did not show the switcher";
    ASSERT_TRUE(Selects(1));

    const struct {
        WORD vk;
        size_t task;
    } steps[] = {{'3', 2}, {'1', 0}, {'9', 8}, {'0', 9}, {VK_NUMPAD5, 4}, {VK_NUMPAD0, 9}, {VK_HOME, 0}};
    for (const auto& step : steps) {
        keys.Tap(step.vk);
        ASSERT_TRUE(Selects(step.task)) << "after key 0x" << std::hex << step.vk;
    }

    // End selects the last task, whichever window that is: one step on
    // from it wraps to the first.
    keys.Tap(VK_END);
    std::wstring last;
    ASSERT_TRUE(WaitUntil([&] { return (last = switcher.TitleLine()) != windows->Title(0); }));
    for (size_t i = 0; i < 10; ++i) EXPECT_NE(last, windows->Title(i));
    keys.Tap(VK_RIGHT);
    ASSERT_TRUE(Selects(0));
    keys.Tap(VK_NEXT);
    ASSERT_TRUE(SelectsTitle(last));
    keys.Tap(VK_PRIOR);
    ASSERT_TRUE(Selects(0));

    keys.Tap(VK_ESCAPE);
    EXPECT_TRUE(switcher.WaitHidden());
}

TEST_F(SwitchingTest, F12EndsTheProgramWhichSavesOnTheWayOut) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));
    keys.Tap(VK_F12);
    ASSERT_TRUE(quorvex.WaitForExit()) << "F12 did not end the program";
    EXPECT_EQ(quorvex.ExitCode(), std::optional<DWORD>(0));
    // Autostart is among the options, so the save at exit wrote the entry.
    EXPECT_TRUE(ReadValue(kRunKey, kRunValueName));
}

TEST_F(SwitchingTest, WithReplaceAltTabClearedAltTabPassesOn) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags & ~qv::FLAG_REPLACE_ALT_TAB));
    keys.Down(VK_LMENU);
    keys.Tap(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return windows->SawKeyDown(0, VK_TAB); }))
        << "the Tab of Alt+Tab did not reach the foreground window";
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); })) << "Alt+Tab showed the switcher";
    keys.Up(VK_LMENU);

    // The hook is still in place for Win+Tab.
    ASSERT_TRUE(windows->Activate(0));
    keys.Down(VK_LWIN);
    keys.Tap(VK_TAB);
    keys.Up(VK_LWIN);
    EXPECT_TRUE(switcher.WaitVisible()) << "Win+Tab did not show the switcher";
}

}  // namespace
