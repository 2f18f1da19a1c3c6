// The notification-area icon, the start-up step and the global hotkeys of the
// real Quorvex.exe. The driver plays the shell: it sends the icon's mouse
// notifications to the switcher as the shell would, asks the shell whether
// the icon is there, and broadcasts the shell's restart message.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/Options.h"
#include "kit/TrayIcon.h"
#include "res/resource.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/Mouse.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr uint32_t kFlags = kSwitchingFlags & ~qv::FLAG_AUTOSTART;

// Ctrl+Shift with a letter: nothing else on the test desktop uses these.
constexpr uint32_t Hotkey(UINT modifiers, UINT vk) { return (modifiers << 8) | vk; }
constexpr uint32_t kHotkeyQ = Hotkey(MOD_CONTROL | MOD_SHIFT, 'Q');
constexpr uint32_t kHotkeyW = Hotkey(MOD_CONTROL | MOD_SHIFT, 'W');

// Whether the shell holds an icon of this window: modifying nothing on it
// succeeds exactly when it exists.
bool ShellHasIcon(HWND owner) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = kit::TrayIcon::kDefaultId;
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

class TrayHotkeysTest : public SwitcherFixture {
protected:
    // The shell's report of a mouse event on the icon. Posted: a right click
    // opens a popup that the switcher tracks until it closes.
    bool TrayMouse(UINT mouseMessage) const {
        return ::PostMessageW(switcher.hwnd(), qv::WM_TRAY_NOTIFY, kit::TrayIcon::kDefaultId, mouseMessage) != FALSE;
    }

    void PressHotkey(UINT vk) {
        keys.Down(VK_LCONTROL);
        keys.Down(VK_LSHIFT);
        keys.Tap(static_cast<WORD>(vk));
        keys.Up(VK_LSHIFT);
        keys.Up(VK_LCONTROL);
    }
};

TEST_F(TrayHotkeysTest, LeftClickShowsTheFirstTaskAndTheRightClickPopupShowsOrExits) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    EXPECT_TRUE(ShellHasIcon(switcher.hwnd()));

    ASSERT_TRUE(TrayMouse(WM_LBUTTONUP));
    ASSERT_TRUE(switcher.WaitVisible()) << "a left click on the icon did not show the switcher";
    EXPECT_TRUE(Selects(0));
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden());

    // Other mouse events on the icon do nothing.
    for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK}) ASSERT_TRUE(TrayMouse(m));
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible() && !VisiblePopupMenu(); }));

    // The Tray popup: its first item shows the switcher...
    ASSERT_TRUE(windows->Activate(0));
    ASSERT_TRUE(TrayMouse(WM_RBUTTONUP));
    ASSERT_TRUE(WaitForPopupMenu()) << "a right click opened no popup";
    keys.Tap(VK_DOWN);
    keys.Tap(VK_RETURN);
    ASSERT_TRUE(switcher.WaitVisible()) << "Show in the tray popup did not show the switcher";
    EXPECT_TRUE(Selects(0));
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden());

    // ...and its last one ends the program, which takes its icon along.
    ASSERT_TRUE(TrayMouse(WM_RBUTTONUP));
    ASSERT_TRUE(WaitForPopupMenu());
    keys.Tap(VK_UP);
    keys.Tap(VK_RETURN);
    ASSERT_TRUE(quorvex.WaitForExit()) << "Exit in the tray popup did not end the program";
    EXPECT_EQ(quorvex.ExitCode(), std::optional<DWORD>(0));
    EXPECT_FALSE(ShellHasIcon(switcher.hwnd()));
}

// The shell forgets every icon when it restarts and then broadcasts
// "TaskbarCreated"; without an answer to it the program would be left
// without its only visible way back.
TEST_F(TrayHotkeysTest, IconIsAddedAgainWhenTheShellRestarts) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_TRUE(ShellHasIcon(switcher.hwnd()));

    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = switcher.hwnd();
    data.uID = kit::TrayIcon::kDefaultId;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));  // the restarted shell knows no icons
    ASSERT_FALSE(ShellHasIcon(switcher.hwnd()));

    ASSERT_TRUE(SendTo(switcher.hwnd(), kit::TrayIcon::TaskbarCreatedMessage(), 0, 0));
    EXPECT_TRUE(ShellHasIcon(switcher.hwnd())) << "the icon did not come back after the shell's restart";

    // It still reports clicks.
    ASSERT_TRUE(TrayMouse(WM_LBUTTONUP));
    EXPECT_TRUE(switcher.WaitVisible());
}

TEST_F(TrayHotkeysTest, FirstStartClearsAndStoresTheWelcomeFlagWithinASecondAndOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags | qv::FLAG_SHOW_WELCOME));
    EXPECT_TRUE(WaitUntil([] { return StoredFlags() == std::optional<uint32_t>(kFlags); }, 1000ms))
        << "the welcome flag was not cleared and stored";
    ASSERT_TRUE(quorvex.End());
    EXPECT_EQ(StoredFlags(), std::optional<uint32_t>(kFlags));
}

TEST_F(TrayHotkeysTest, BothHotkeysOpenTheSwitcherOnTheNextTaskAndStepWhileItIsShown) {
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom1", kHotkeyQ));
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom2", kHotkeyW));
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));

    PressHotkey('Q');
    ASSERT_TRUE(switcher.WaitVisible()) << "hotkey 1 did not show the switcher";
    EXPECT_TRUE(Selects(1));
    // Once the switcher has the focus, modifiers sent with SendInput may be
    // dropped by Wine's resync with the X server: press these through it.
    if (XKeys::Available())
        ASSERT_TRUE(xkeys.Tap("ctrl+shift+w"));
    else
        PressHotkey('W');
    EXPECT_TRUE(Selects(2));
    EXPECT_FALSE(windows->SawKeyDown(0, 'Q'));

    // Only the low 16 bits are stored: no run-time bit leaks into the registry.
    ASSERT_TRUE(quorvex.End());
    EXPECT_EQ(ReadSetting(L"HkCustom1")->Dword(), std::optional<uint32_t>(kHotkeyQ));
    EXPECT_EQ(ReadSetting(L"HkCustom2")->Dword(), std::optional<uint32_t>(kHotkeyW));
}

// With the failure reports turned off; the report itself is in
// Settings_test.cpp.
TEST_F(TrayHotkeysTest, HotkeyHeldByAnotherProgramFailsQuietlyAndTheOtherStillWorks) {
    // The driver holds Ctrl+Shift+Q itself, for its own thread.
    ASSERT_TRUE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT, 'Q'));
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom1", kHotkeyQ));
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom2", kHotkeyW));
    ASSERT_NO_FATAL_FAILURE(Start(kFlags | qv::FLAG_NO_HOTKEY_ERROR));

    PressHotkey('Q');
    MSG msg{};
    EXPECT_TRUE(WaitUntil([&] { return ::PeekMessageW(&msg, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) != FALSE; }))
        << "the hotkey no longer reaches the program that holds it";
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); }));
    ::UnregisterHotKey(nullptr, 1);

    PressHotkey('W');
    EXPECT_TRUE(switcher.WaitVisible()) << "hotkey 2 did not show the switcher";
    EXPECT_TRUE(Selects(1));
    EXPECT_TRUE(quorvex.IsRunning());
    ASSERT_TRUE(quorvex.End());
    EXPECT_EQ(quorvex.ExitCode(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadSetting(L"HkCustom1")->Dword(), std::optional<uint32_t>(kHotkeyQ));
}

// Alt held through the X server, as a physical keyboard holds it: the
// switcher stays open for as long as Alt is down and switches on release.
TEST_F(TrayHotkeysTest, AltHeldForThreeSecondsKeepsTheSwitcherOpenUntilItsRelease) {
    if (!XKeys::Available()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));
    EXPECT_TRUE(HoldsFor([&] { return switcher.Visible(); }, 3000ms)) << "the switcher closed while Alt was held";
    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(ForegroundBecomes(1));
    EXPECT_TRUE(switcher.WaitHidden());
}

// With Alt held and the Menu popup open, Esc belongs to the popup: the hook
// lets it through instead of turning it into the switcher's cancel.
TEST_F(TrayHotkeysTest, AltEscWithTheMenuPopupOpenClosesOnlyThePopup) {
    if (!XKeys::Available()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped));

    ASSERT_TRUE(Click(CenterOf(switcher.ControlRect(IDC_MENU))));
    ASSERT_TRUE(WaitForPopupMenu()) << "no popup under the Menu button";
    ASSERT_TRUE(xkeys.Tap("Escape"));
    EXPECT_TRUE(WaitUntil([] { return VisiblePopupMenu() == nullptr; })) << "Alt+Esc did not close the popup";
    EXPECT_TRUE(HoldsFor([&] { return switcher.Visible(); })) << "Alt+Esc hid the switcher under the popup";

    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(ForegroundBecomes(1));
}

}  // namespace
