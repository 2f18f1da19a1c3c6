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
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Compact mode puts the selected task's window title on the title line. No
// welcome balloon: it would take the foreground during the test.
constexpr uint32_t kFlags = (qv::FLAGS_DEFAULT | qv::FLAG_COMPACT_MODE) & ~qv::FLAG_SHOW_WELCOME;

std::wstring Describe(HWND hwnd) {
    if (!hwnd) return L"(none)";
    wchar_t text[256];
    const int len = ::GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
    return L"\"" + std::wstring(text, len > 0 ? len : 0) + L"\"";
}

class SwitchingTest : public testing::Test {
protected:
    void SetUp() override {
        EndStrayCopies();
        ASSERT_TRUE(DeleteTree(kProgramKey));
    }

    void TearDown() override {
        keys.ReleaseAll();
        quorvex.End();
        windows.reset();
        DeleteTree(kProgramKey);
        DeleteValue(kRunKey, kRunValueName);
    }

    // Opens `count` windows of our own, starts the program with `flags` and
    // stacks the windows in front, window 0 in the foreground.
    void Start(uint32_t flags = kFlags, size_t count = 3) {
        std::vector<std::wstring> titles;
        for (size_t i = 0; i < count; ++i) titles.push_back(L"Quorvex e2e task " + std::to_wstring(i));
        windows = std::make_unique<TestWindows>(titles);
        ASSERT_TRUE(windows->Ready());
        ASSERT_TRUE(WriteDwordSetting(L"Flags", flags));
        ASSERT_TRUE(quorvex.Start());
        ASSERT_TRUE(quorvex.WaitForSwitcher()) << "no switcher window appeared";
        switcher = SwitcherWindow(quorvex.Switcher());
        // The hidden window takes the foreground as it starts, and its
        // start-up timer hands it back to window 0 with Alt taps of its own;
        // let all that pass before the test stacks windows and presses keys.
        ASSERT_TRUE(WaitUntilSteady([&] { return ::GetForegroundWindow() == Window(0); }, 300ms))
            << "the foreground did not return to window 0; it is " << Describe(::GetForegroundWindow());
        ASSERT_TRUE(windows->Stack());
    }

    HWND Window(size_t i) const { return (*windows)[i]; }

    testing::AssertionResult SelectsTitle(const std::wstring& title) const {
        std::wstring seen;
        if (switcher.WaitTitleLine(title, &seen)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the title line reads \"" << seen << "\" instead of \"" << title
                                           << "\"";
    }

    testing::AssertionResult Selects(size_t i) const { return SelectsTitle(windows->Title(i)); }

    testing::AssertionResult ForegroundBecomes(size_t i) const {
        HWND seen = nullptr;
        if (WaitUntil([&] { return (seen = ::GetForegroundWindow()) == Window(i); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the foreground window is " << Describe(seen) << " instead of "
                                           << Describe(Window(i));
    }

    // Neither the foreground nor the switcher's visibility changes for a while.
    bool StaysOn(size_t i) const {
        return HoldsFor([&] { return ::GetForegroundWindow() == Window(i) && !switcher.Visible(); });
    }

    // Alt down, Tab: the switcher shows, on the task after window 0's.
    void OpenWithAltTab() {
        keys.Down(VK_LMENU);
        keys.Tap(VK_TAB);
        ASSERT_TRUE(switcher.WaitVisible()) << "Alt+Tab did not show the switcher";
        ASSERT_TRUE(Selects(1));
    }

    std::unique_ptr<TestWindows> windows;
    QuorvexProcess quorvex;
    SwitcherWindow switcher;
    Keyboard keys;
};

TEST_F(SwitchingTest, AltTabOpensOnTheNextTaskAndReleasingAltActivatesTheSelection) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenWithAltTab());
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

    keys.Up(VK_LMENU);
    EXPECT_TRUE(ForegroundBecomes(1));
    EXPECT_TRUE(switcher.WaitHidden());
}

TEST_F(SwitchingTest, EscWithAltHeldHidesAndLeavesTheForeground) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenWithAltTab());
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden()) << "Esc did not hide the switcher";
    // The release that follows has no selection left to activate.
    keys.Up(VK_LMENU);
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
    ASSERT_NO_FATAL_FAILURE(OpenWithAltTab());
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
    keys.Up(VK_LMENU);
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
    ASSERT_NO_FATAL_FAILURE(OpenWithAltTab());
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
