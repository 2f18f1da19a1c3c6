// The task commands of the real Quorvex.exe: Close, Terminate, Run,
// Minimize, Maximize and Restore on the selected task, from the keys, the
// Close button and the Task popup of a right click; the close watch that
// rebuilds the list once a closed task's window has gone; and what the title
// line names the selected task by.
//
// Win+Tab opens the switcher and leaves it open once the key is up; compact
// mode names the selected task's window on the title line.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/CloseWatch.h"
#include "core/Options.h"
#include "kit/Handle.h"
#include "kit/ModulePath.h"
#include "res/resource.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Mouse.h"
#include "tests/win32/helpers/TaskWindowsProcess.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr char kHelperTitle[] = "Quorvex e2e helper task";
constexpr wchar_t kHelperTitleW[] = L"Quorvex e2e helper task";
// What a copy of the helper started by the shell calls its window.
constexpr wchar_t kStandaloneTitle[] = L"task_windows standalone";

std::optional<LRESULT> SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(kTimeout.count()), &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// A shown popup menu of the process, or NULL.
HWND PopupMenuOf(DWORD pid) {
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) {
        if (::IsWindowVisible(w) && ProcessOf(w) == pid) return w;
    }
    return nullptr;
}

class TasksTest : public SwitcherFixture {
protected:
    // Moves the selection until the title line names `title`.
    testing::AssertionResult SelectTitle(const std::wstring& title) {
        for (int i = 0; i < 30; ++i) {
            const std::wstring seen = switcher.TitleLine();
            if (seen == title) return testing::AssertionSuccess();
            keys.Tap(VK_RIGHT);
            WaitUntil([&] { return switcher.TitleLine() != seen; }, 1s);
        }
        return testing::AssertionFailure() << "no task of the switcher is titled \"" << std::string(title.begin(), title.end()) << "\"";
    }

    HWND Panel() const { return ::GetDlgItem(switcher.hwnd(), IDC_TASK_PANEL); }

    // A point on the first row of the task panel.
    POINT FirstRow() const {
        RECT rc{};
        ::GetClientRect(Panel(), &rc);
        ::MapWindowPoints(Panel(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
        return {(rc.left + rc.right) / 2, rc.top + ::GetSystemMetrics(SM_CYICON) / 2};
    }

    HWND WaitForTaskPopup() const {
        const DWORD pid = quorvex.Pid();
        return WaitForPopupMenu([pid] { return PopupMenuOf(pid); });
    }

    // Ticks of the close-poll timer sent from here on top of the switcher's
    // own, so that a test need not wait ten seconds for the watch to end.
    bool SendClosePolls(int count) const {
        for (int i = 0; i < count; ++i) {
            if (!SendTo(switcher.hwnd(), WM_TIMER, qv::TIMER_CLOSE_POLL)) return false;
        }
        return true;
    }
};

struct CloseCase {
    const char* name;
    bool button;  // the Close button, else F4
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public TasksTest, public testing::WithParamInterface<CloseCase> {};

// The selected task's window closes, and the list is rebuilt without it:
// the selection keeps its place and now names the next window.
TEST_P(CloseTest, ClosesTheSelectedTaskAndRebuildsTheListWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));
    if (GetParam().button) {
        RECT rc{};
        ::GetWindowRect(::GetDlgItem(switcher.hwnd(), IDC_CLOSE), &rc);
        ASSERT_TRUE(Click(CenterOf(rc)));
    } else {
        keys.Tap(VK_F4);
    }
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(Window(1)); })) << "the task's window was not closed";
    EXPECT_TRUE(Selects(2));
    EXPECT_TRUE(switcher.Visible());
    EXPECT_TRUE(::IsWindow(Window(0)) && ::IsWindow(Window(2)));
}

INSTANTIATE_TEST_SUITE_P(From, CloseTest, testing::Values(CloseCase{"F4", false}, CloseCase{"Button", true}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// A window that will not close keeps its task; the switcher keeps polling
// and rebuilds the list as soon as the window hides, but only until its
// polls are used up.
TEST_F(TasksTest, CloseWatchRebuildsWhenTheWindowGoesButGivesUpAfterItsPolls) {
    // Window 3 is there so that a rebuild after window 2 hides would show:
    // it then takes the selected place.
    ASSERT_NO_FATAL_FAILURE(Start(kSwitchingFlags, 4));
    windows->RefuseClose(1);
    windows->RefuseClose(2);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));

    // The switcher asks the window to close just before it starts the watch:
    // once the request has come, polls sent from here follow the start.
    keys.Tap(VK_F4);
    ASSERT_TRUE(WaitUntil([&] { return windows->CloseRequests(1) == 1; })) << "F4 did not ask window 1 to close";
    EXPECT_TRUE(HoldsFor([&] { return switcher.TitleLine() == windows->Title(1); }, 300ms));
    ASSERT_TRUE(::IsWindowVisible(Window(1)));
    // Well within the watch's polls.
    ASSERT_TRUE(SendClosePolls(150));
    ::ShowWindow(Window(1), SW_HIDE);
    EXPECT_TRUE(Selects(2)) << "the list was not rebuilt once the window hid";

    keys.Tap(VK_F4);
    ASSERT_TRUE(WaitUntil([&] { return windows->CloseRequests(2) == 1; })) << "F4 did not ask window 2 to close";
    ASSERT_TRUE(SendClosePolls(qv::CLOSE_POLL_LIMIT + 2));
    ::ShowWindow(Window(2), SW_HIDE);
    EXPECT_TRUE(HoldsFor([&] { return switcher.TitleLine() == windows->Title(2) && switcher.Visible(); }))
        << "the list was rebuilt after the watch had given up";
    EXPECT_TRUE(quorvex.IsRunning());
}

TEST_F(TasksTest, MinimizeMaximizeAndRestoreTheSelectedTask) {
    struct Step {
        WORD key;
        bool iconic;
        bool zoomed;
    } const steps[] = {
        {VK_F6, false, true},
        {VK_F7, false, false},
        {VK_F5, true, false},
        {VK_F7, false, false},
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND target = Window(1);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "F" << (step.key - VK_F1 + 1));
        // A window that takes a new placement may take the activation, and
        // the switcher hides then.
        if (!switcher.Visible()) {
            ASSERT_TRUE(windows->Activate(0));
            ASSERT_NO_FATAL_FAILURE(Open());
        }
        ASSERT_TRUE(SelectTitle(windows->Title(1)));
        keys.Tap(step.key);
        EXPECT_TRUE(WaitUntil([&] {
            return (::IsIconic(target) != FALSE) == step.iconic && (::IsZoomed(target) != FALSE) == step.zoomed;
        })) << "iconic " << ::IsIconic(target) << ", zoomed " << ::IsZoomed(target);
        // The window shows its new placement before it takes the activation:
        // let that happen before the next key, or the key may reach the
        // window instead of a switcher that is hiding.
        HWND foreground = nullptr;
        bool visible = false;
        EXPECT_TRUE(WaitUntilSteady(
            [&] {
                const HWND f = ::GetForegroundWindow();
                const bool v = switcher.Visible();
                const bool same = f == foreground && v == visible;
                foreground = f;
                visible = v;
                return same;
            },
            300ms));
    }
}

class HelperTasksTest : public TasksTest {
protected:
    // The helper's window comes up after the driver's own, in front of
    // them, so its task is the first of the list and not the last.
    void StartWithHelper() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(helper.Start());
        ASSERT_TRUE(helper.Visible(kHelperTitle));
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(SelectTitle(kHelperTitleW));
    }

    TaskWindowsProcess helper;
};

TEST_F(HelperTasksTest, TerminateEndsTheTasksProcess) {
    ASSERT_NO_FATAL_FAILURE(StartWithHelper());
    keys.Tap(VK_F8);
    ASSERT_EQ(::WaitForSingleObject(helper.Process(), static_cast<DWORD>(kTimeout.count())), WAIT_OBJECT_0)
        << "the helper process was not ended";
    DWORD code = 0;
    ::GetExitCodeProcess(helper.Process(), &code);
    EXPECT_EQ(code, 0xFFFFFFFFu) << "the process was not terminated";
    // Its place in the list now holds the next task.
    EXPECT_TRUE(WaitUntil([&] { return switcher.TitleLine() != kHelperTitleW; }))
        << "the list was not rebuilt without the ended task";
    EXPECT_TRUE(switcher.Visible());
    EXPECT_TRUE(quorvex.IsRunning());
}

TEST_F(HelperTasksTest, RunStartsANewCopyOfTheTasksProgram) {
    ASSERT_NO_FATAL_FAILURE(StartWithHelper());
    keys.Tap(VK_F9);
    HWND copy = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (copy = ::FindWindowW(nullptr, kStandaloneTitle)) != nullptr; }))
        << "no new copy of the helper showed its window";
    if (!copy) return;
    const kit::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                                  ProcessOf(copy)));
    ASSERT_TRUE(process);
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    ASSERT_TRUE(::QueryFullProcessImageNameW(process.get(), 0, path, &length));
    ::TerminateProcess(process.get(), 0);
    EXPECT_NE(ProcessOf(copy), helper.Pid());
    EXPECT_EQ(lstrcmpiW(path, helper.Path().c_str()), 0) << "a different program was started";
}

// Outside compact mode the title line names the selected task's program, not
// its window: the helper by the FileDescription of its version resource, the
// driver, which has none, by its file name. Compact mode switched on while
// the switcher is shown puts the window's title there instead.
TEST_F(HelperTasksTest, TitleLineNamesTheSelectedTasksProgramOutsideCompactMode) {
    const std::wstring driver = ::PathFindFileNameW(GetModuleFilePath().c_str());
    ASSERT_NO_FATAL_FAILURE(Start(kSwitchingFlags & ~qv::FLAG_COMPACT_MODE));
    ASSERT_TRUE(helper.Start());
    HWND helperWindow = helper.Visible(kHelperTitle);
    ASSERT_TRUE(helperWindow);
    // In front: its task is the first and the driver's window 0 the second.
    ::SetForegroundWindow(helperWindow);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == helperWindow; }));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(SelectsTitle(driver));
    keys.Tap(VK_LEFT);
    EXPECT_TRUE(SelectsTitle(L"Quorvex Task Test Windows"));
    keys.Tap(VK_RIGHT);
    EXPECT_TRUE(SelectsTitle(driver));

    ASSERT_TRUE(SendTo(switcher.hwnd(), WM_COMMAND, ID_COMPACT_MODE).has_value());
    EXPECT_TRUE(Selects(0));
    ASSERT_TRUE(SendTo(switcher.hwnd(), WM_COMMAND, ID_COMPACT_MODE).has_value());
    EXPECT_TRUE(SelectsTitle(driver));
}

// A right click on a row first selects its task, then opens the Task popup
// there; the chosen command acts on that task.
TEST_F(TasksTest, TaskPopupOnARightClickCommandsThatTask) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));
    ASSERT_TRUE(RightClick(FirstRow()));
    EXPECT_TRUE(Selects(0));
    HWND popup = WaitForTaskPopup();
    ASSERT_TRUE(popup) << "no popup menu opened";

    // The first command is Close.
    keys.Tap(VK_DOWN);
    keys.Tap(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(popup); }));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(Window(0)); })) << "the right-clicked task was not closed";
    EXPECT_TRUE(Selects(1));
    EXPECT_TRUE(switcher.Visible());
}

// The panel's right-click notification can be sent by any program; an item
// value the panel did not hand over opens nothing and is never read.
TEST_F(TasksTest, ARightClickNotificationFromOutsideOpensNoPopup) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));
    for (LPARAM item : {LPARAM{0}, LPARAM{0x10}, static_cast<LPARAM>(0xDEADBEEF00)}) {
        SCOPED_TRACE(testing::Message() << "item 0x" << std::hex << item);
        EXPECT_TRUE(SendTo(switcher.hwnd(), qv::WM_PANEL_NOTIFY, qv::PANEL_RIGHT_CLICK, item).has_value());
        EXPECT_EQ(PopupMenuOf(quorvex.Pid()), nullptr);
    }
    EXPECT_TRUE(quorvex.IsRunning());
    EXPECT_TRUE(switcher.Visible());
    EXPECT_EQ(switcher.TitleLine(), windows->Title(1));
}

// Esc with Alt held, which otherwise hides the switcher, closes only the
// popup while it is open; Alt's release then activates the task. The
// switcher has the focus before Alt goes down and keeps it, so Alt held
// through SendInput stays down.
TEST_F(TasksTest, EscWithAltHeldClosesTheTaskPopupAndNotTheSwitcher) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));
    keys.Down(VK_LMENU);
    ASSERT_TRUE(RightClick(FirstRow()));
    EXPECT_TRUE(Selects(0));
    HWND popup = WaitForTaskPopup();
    ASSERT_TRUE(popup) << "no popup menu opened";

    keys.Tap(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(popup); })) << "Esc did not reach the popup";
    EXPECT_TRUE(HoldsFor([&] { return switcher.Visible(); }, 300ms)) << "Esc hid the switcher";

    keys.Up(VK_LMENU);
    EXPECT_TRUE(ForegroundBecomes(0));
    EXPECT_TRUE(switcher.WaitHidden());
}

}  // namespace
