// What must not go wrong however the input comes: messages that another
// program posts to the switcher, keys released in an awkward order, a wheel
// notch just after Alt's release, and a chosen task that has closed or hangs
// by the time the switcher activates it. Each test drives the real
// Quorvex.exe with the shortest input that once went wrong.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <thread>

#include "core/Options.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/ProcessFreeze.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/Wait.h"
#include "tests/win32/helpers/TaskWindowsProcess.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr uint32_t kFlags = kSwitchingFlags & ~qv::FLAG_AUTOSTART;

bool SystemHolds(WORD vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

class ResilienceTest : public SwitcherFixture {
protected:
    // Visible message boxes, dialogs and popup menus of the program, the
    // switcher aside.
    int OtherVisibleWindows() const {
        struct Count {
            DWORD pid;
            HWND switcher;
            int n;
        } count{quorvex.Pid(), switcher.hwnd(), 0};
        ::EnumWindows(
            [](HWND hwnd, LPARAM param) -> BOOL {
                auto* c = reinterpret_cast<Count*>(param);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(hwnd, &pid);
                wchar_t cls[16] = {};
                ::GetClassNameW(hwnd, cls, 16);
                const bool boxOrMenu = std::wstring(cls) == L"#32770" || std::wstring(cls) == L"#32768";
                if (pid == c->pid && hwnd != c->switcher && boxOrMenu && ::IsWindowVisible(hwnd)) ++c->n;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count.n;
    }

    void Start(size_t count = 3) { SwitcherFixture::Start(kFlags, count); }

    // Win+Tab: the switcher opens on task 1 and stays open.
    void Open() {
        keys.Down(VK_LWIN);
        keys.Tap(VK_TAB);
        keys.Up(VK_LWIN);
        ASSERT_TRUE(switcher.WaitVisible()) << "Win+Tab did not show the switcher";
        ASSERT_TRUE(Selects(1));
    }
};

// The panel's notification carries a pointer to one of its items; a copy
// posted or sent by another program must be ignored, whatever it carries.
// The tray icon's mouse reports come from another program by design: values
// that are no mouse message it acts on do nothing. An update result that no
// check of ours posted asks the user nothing.
TEST_F(ResilienceTest, PanelNotificationsFromAnotherProgramAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::optional<RegValue> flags = ReadSetting(L"Flags");
    const RECT rect = switcher.Rect();

    const LPARAM kItems[] = {0, 0x10, 0x1234, 0x7FFF0000, -1};
    for (const bool shown : {true, false}) {
        for (const WPARAM code : {qv::PANEL_RIGHT_CLICK, qv::PANEL_DOUBLE_CLICK, qv::PANEL_FOCUS_CHANGED}) {
            for (const LPARAM item : kItems) {
                ::PostMessageW(switcher.hwnd(), qv::WM_PANEL_NOTIFY, code, item);
                DWORD_PTR ignored = 0;
                ::SendMessageTimeoutW(switcher.hwnd(), qv::WM_PANEL_NOTIFY, code, item, SMTO_NORMAL, 2000, &ignored);
            }
        }
        for (const LPARAM mouse : {LPARAM{0}, LPARAM{WM_MOUSEMOVE}, LPARAM{0x1234}, LPARAM{-1}})
            ::PostMessageW(switcher.hwnd(), qv::WM_TRAY_NOTIFY, 0x1234, mouse);
        for (const WPARAM newer : {WPARAM{0}, WPARAM{1}, WPARAM{0x1234}})
            ::PostMessageW(switcher.hwnd(), qv::WM_UPDATE_RESULT, newer, 0x63090000);
        // Posted messages are handled in order: once this command has moved
        // the selection, or left the hidden switcher hidden, the notifications
        // before it have been handled too.
        ::PostMessageW(switcher.hwnd(), qv::WM_SWITCHER, qv::SWITCH_CANCEL, 0);
        ASSERT_TRUE(switcher.WaitHidden()) << (shown ? "shown" : "hidden") << ": the program stopped answering";
        EXPECT_TRUE(HoldsFor([&] { return quorvex.IsRunning(); }, 1500ms)) << "the program ended";
        EXPECT_EQ(ReadSetting(L"Flags"), flags) << "a forged double click toggled full screen";
        EXPECT_EQ(OtherVisibleWindows(), 0) << "a forged message opened a window";
        ASSERT_TRUE(windows->Activate(0));
        ASSERT_NO_FATAL_FAILURE(Open());
        const RECT now = switcher.Rect();
        EXPECT_TRUE(::EqualRect(&now, &rect)) << "a forged double click changed the window size";
        if (shown) {
            keys.Tap(VK_ESCAPE);
            ASSERT_TRUE(switcher.WaitHidden());
        }
    }
}

// A key whose key-down reached the system must reach it going up as well:
// the auto-repeat after Alt's release passes on, so the release must too.
// Alt, Tab and Esc go down through the X server, to stay down while the
// switcher takes the focus, and come up the same way: Wine takes the X
// server's word for a key at each focus change, so a release the X server
// never saw would be undone. The repeat comes through SendInput, straight to
// the hooks.
TEST_F(ResilienceTest, KeyRepeatedAfterAltsReleaseIsReleasedForTheSystemToo) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Replay {
        const char* name;
        WORD repeated;
        bool altEscFirst;  // Alt+Esc hides the switcher before Alt's release
    };
    for (const Replay r : {Replay{"Tab", VK_TAB, false}, Replay{"Esc", VK_ESCAPE, true}}) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(windows->Activate(0));
        ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Held));
        if (r.altEscFirst) {
            ASSERT_TRUE(xkeys.Down("Escape"));
            ASSERT_TRUE(switcher.WaitHidden()) << "Alt+Esc did not hide the switcher";
        }
        ASSERT_TRUE(xkeys.Up("Alt_L"));
        ASSERT_TRUE(ForegroundBecomes(r.altEscFirst ? 0 : 1));
        keys.Down(r.repeated);
        EXPECT_TRUE(WaitUntil([&] { return SystemHolds(r.repeated); })) << "the repeat did not pass on";
        xkeys.ReleaseAll();
        EXPECT_TRUE(WaitUntil([&] { return !SystemHolds(r.repeated); })) << "the system still holds the key down";
        EXPECT_TRUE(WaitUntil([] { return !SystemHolds(VK_TAB); })) << "the system still holds Tab down";
    }
}

// The mouse hook is still in place for a moment after Alt's release; its
// wheel command reaches a switcher that has hidden and must not show it.
// Alt goes through the X server, to stay down while the switcher takes the
// focus; the wheel through SendInput, straight to the hooks. (A button
// pressed through the X server here can leave the X focus where Wine no
// longer receives keys.)
TEST_F(ResilienceTest, WheelRightAfterAltsReleaseDoesNotReopenTheSwitcher) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const auto gap : {0ms, 20ms, 0ms, 20ms}) {
        SCOPED_TRACE(testing::Message() << "wheel " << gap.count() << " ms after the release");
        ASSERT_TRUE(windows->Activate(0));
        ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));
        ASSERT_TRUE(xkeys.Up("Alt_L"));
        // The system marks the key up once the hooks have passed the release
        // on: a wheel sent after that reaches them after it.
        ASSERT_TRUE(WaitUntil([] { return !SystemHolds(VK_LMENU); }));
        if (gap.count()) std::this_thread::sleep_for(gap);
        Wheel(-WHEEL_DELTA);
        EXPECT_TRUE(ForegroundBecomes(1));
        // The switcher hides when it learns that it lost the activation, a
        // moment after the chosen window took the foreground.
        EXPECT_TRUE(switcher.WaitHidden());
        EXPECT_TRUE(StaysOn(1)) << "the switcher came back";
    }
    // A wheel command while hidden, as the hook posts it, shows nothing.
    ASSERT_TRUE(windows->Activate(0));
    ::PostMessageW(switcher.hwnd(), qv::WM_SWITCHER, qv::SWITCH_NEXT, qv::SWITCH_FROM_WHEEL);
    EXPECT_TRUE(StaysOn(0));
}

// The chosen task's window closes while the switcher is up: releasing Alt
// hides the switcher all the same and brings nothing else forward.
TEST_F(ResilienceTest, ReleasingAltOnAClosedTaskHidesTheSwitcher) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Held));
    ASSERT_TRUE(xkeys.Up("Tab"));
    ::PostMessageW(Window(1), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(Window(1)); }));
    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(switcher.WaitHidden()) << "the switcher stayed up";
    EXPECT_TRUE(ForegroundBecomes(0));
    EXPECT_TRUE(StaysOn(0));
}

// A task that does not answer: the switcher hides at once, without waiting
// for the window, and works as before once the window answers again. (Which
// window has the foreground when it does is up to the window system: under
// Wine without a window manager it is usually the chosen window, sometimes
// the desktop.)
TEST_F(ResilienceTest, SwitchingToAHungWindowHidesTheSwitcherAtOnce) {
    TaskWindowsProcess helper;
    ASSERT_TRUE(helper.Start());
    const std::string title = "Quorvex e2e hung task";
    HWND hung = helper.Visible(title);
    ASSERT_TRUE(hung);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::wstring wideTitle(title.begin(), title.end());
    for (int i = 0; i < 20 && switcher.TitleLine() != wideTitle; ++i) {
        const std::wstring before = switcher.TitleLine();
        keys.Tap(VK_RIGHT);
        WaitUntil([&] { return switcher.TitleLine() != before; });
    }
    ASSERT_EQ(switcher.TitleLine(), wideTitle);

    ProcessFreeze freeze(helper.Pid());
    ASSERT_TRUE(freeze.Frozen());
    keys.Tap(VK_RETURN);
    // The window stays frozen until this wait has ended either way.
    EXPECT_TRUE(switcher.WaitHidden()) << "the switcher waited for the hung window";
    freeze.Thaw();
    // The switch ends once the window answers again, whenever that is, on
    // the window or on the desktop: only after that is the foreground the
    // test's to move.
    ASSERT_TRUE(SendTo(hung, WM_NULL, 0, 0).has_value()) << "the window does not answer again";
    ASSERT_TRUE(WaitUntil([&] {
        HWND foreground = ::GetForegroundWindow();
        return foreground == hung || foreground == ::GetDesktopWindow();
    })) << "the switch to the window did not end; the foreground is " << Describe(::GetForegroundWindow());

    ASSERT_TRUE(windows->Activate(0));
    keys.Down(VK_LWIN);
    keys.Tap(VK_TAB);
    keys.Up(VK_LWIN);
    EXPECT_TRUE(switcher.WaitVisible()) << "the switcher did not open again";
    keys.Tap(VK_ESCAPE);
    EXPECT_TRUE(switcher.WaitHidden());
}

}  // namespace
