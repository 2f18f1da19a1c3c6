// The switcher's options as the real Quorvex.exe changes them: the option
// commands of the Menu popup (sent as the popup sends them, and chosen in
// the real popup under the Menu button), the full-screen toggles, the
// Replace options with the keyboard hook they install and remove, and the
// ways that reach the Settings command. Every change must be in the
// registry as soon as the command has been handled.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Options.h"
#include "res/resource.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/Mouse.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;

constexpr uint32_t kFlags = kSwitchingFlags & ~qv::FLAG_AUTOSTART;
constexpr uint32_t kSizeBits = qv::FLAG_SIZE_MEDIUM | qv::FLAG_SIZE_LARGE | qv::FLAG_FULL_SCREEN;

// The settings dialog of the process with this id while it is on the screen.
HWND SettingsDialog(DWORD pid) {
    HWND hwnd = nullptr;
    while ((hwnd = ::FindWindowExW(nullptr, hwnd, L"#32770", L"Quorvex")) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid && ::IsWindowVisible(hwnd)) return hwnd;
    }
    return nullptr;
}

RECT DialogItemRect(HWND dialog, int id) {
    RECT rc{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rc);
    return rc;
}

class MenuOptionsTest : public SwitcherFixture {
protected:
    // Win+Tab: unlike Alt+Tab the switcher stays open once the keys are up.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(SwitcherFixture::Open());
        ASSERT_TRUE(Selects(1));
    }

    // The command as a menu sends it; true once the switcher has handled it.
    bool Command(UINT id) const { return SendTo(switcher.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0).has_value(); }

    bool FullScreenButtonChecked() const {
        return SendTo(::GetDlgItem(switcher.hwnd(), IDC_FULL_SCREEN), BM_GETCHECK, 0, 0) ==
               std::optional<LRESULT>(BST_CHECKED);
    }

    // Presses the Menu button with the mouse and waits for its popup.
    void OpenMenuPopup() {
        ASSERT_TRUE(Click(CenterOf(switcher.ControlRect(IDC_MENU))));
        ASSERT_TRUE(WaitForPopupMenu()) << "no popup under the Menu button";
    }
};

TEST_F(MenuOptionsTest, EachOptionCommandChangesItsBitsAndStoresThemAtOnce) {
    constexpr uint32_t M = qv::FLAG_SIZE_MEDIUM, L = qv::FLAG_SIZE_LARGE, F = qv::FLAG_FULL_SCREEN;
    struct Step {
        UINT id;
        uint32_t set;    // bits on afterwards
        uint32_t clear;  // bits off afterwards
    };
    // One run through every command, from the default Medium size, with
    // full screen overriding the size beneath it and leaving it kept.
    const Step steps[] = {
        {ID_LARGE_ICONS, 0, qv::FLAG_LARGE_ICONS},
        {ID_LARGE_ICONS, qv::FLAG_LARGE_ICONS, 0},
        {ID_COMPACT_MODE, 0, qv::FLAG_COMPACT_MODE},
        {ID_DARK_THEME, 0, qv::FLAG_DARK_THEME},
        {ID_DARK_THEME, qv::FLAG_DARK_THEME, 0},
        {ID_SIZE_FULL_SCREEN, M | F, L},
        {ID_SIZE_FULL_SCREEN, M | F, L},  // again: no bit changes
        {ID_SIZE_LARGE, L, M | F},
        {ID_SIZE_SMALL, 0, M | L | F},
        {ID_SIZE_MEDIUM, M, L | F},
        {ID_REPLACE_WIN_TAB, 0, qv::FLAG_REPLACE_WIN_TAB},
        {ID_REPLACE_ALT_TAB, 0, qv::FLAG_REPLACE_ALT_TAB},
        {ID_REPLACE_WIN_TAB, qv::FLAG_REPLACE_WIN_TAB, qv::FLAG_REPLACE_ALT_TAB},
    };
    ASSERT_EQ(kFlags & kSizeBits, M);
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    uint32_t expected = kFlags;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "command " << s.id);
        // Taken away first, so that even a command that changes no bit
        // shows that it wrote the options.
        ASSERT_TRUE(DeleteValue(kProgramKey, L"Flags"));
        ASSERT_TRUE(Command(s.id));
        expected = (expected | s.set) & ~s.clear;
        EXPECT_EQ(StoredFlags(), std::optional<uint32_t>(expected));
    }
    EXPECT_TRUE(quorvex.IsRunning());
}

TEST_F(MenuOptionsTest, ReplaceOptionsRemoveTheHookWhenBothAreOffAndInstallItAgain) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_TRUE(Command(ID_REPLACE_ALT_TAB));  // off; Win+Tab keeps the hook
    ASSERT_TRUE(Command(ID_REPLACE_WIN_TAB));  // off; the hook goes
    keys.Down(VK_LWIN);
    keys.Tap(VK_TAB);
    keys.Up(VK_LWIN);
    EXPECT_TRUE(WaitUntil([&] { return windows->SawKeyDown(0, VK_TAB); }))
        << "the Tab of Win+Tab did not reach the foreground window";
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); })) << "Win+Tab showed the switcher without its option";

    // A fresh hook, with a cleared state: the Alt press of the earlier keys
    // is not remembered.
    ASSERT_TRUE(Command(ID_REPLACE_ALT_TAB));
    ASSERT_TRUE(windows->Activate(0));
    ASSERT_NO_FATAL_FAILURE(OpenHoldingAlt(Tab::Tapped)) << "once its option was on again";
    ASSERT_TRUE(xkeys.Up("Alt_L"));
    EXPECT_TRUE(ForegroundBecomes(1));
}

TEST_F(MenuOptionsTest, MenuButtonOpensThePopupWhoseChoiceIsStoredAndEscClosesOnlyThePopup) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_NO_FATAL_FAILURE(Open());

    ASSERT_NO_FATAL_FAILURE(OpenMenuPopup());
    keys.Tap(VK_DOWN);  // the first item: Large Icons
    keys.Tap(VK_RETURN);
    EXPECT_TRUE(WaitUntil([] { return StoredFlags() == std::optional<uint32_t>(kFlags ^ qv::FLAG_LARGE_ICONS); }))
        << "Large Icons chosen in the popup was not stored";
    EXPECT_TRUE(WaitUntil([] { return VisiblePopupMenu() == nullptr; }));
    EXPECT_TRUE(switcher.Visible());
    EXPECT_EQ(switcher.TitleLine(), windows->Title(1));

    // Esc belongs to the open popup: the switcher stays.
    ASSERT_NO_FATAL_FAILURE(OpenMenuPopup());
    keys.Tap(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return VisiblePopupMenu() == nullptr; })) << "Esc did not close the popup";
    EXPECT_TRUE(HoldsFor([&] { return switcher.Visible(); })) << "the Esc meant for the popup hid the switcher";
    EXPECT_EQ(StoredFlags(), std::optional<uint32_t>(kFlags ^ qv::FLAG_LARGE_ICONS));
}

TEST_F(MenuOptionsTest, FullScreenButtonAndDoubleClickToggleFullScreenAndTheButtonFollowsEveryRoute) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_NO_FATAL_FAILURE(Open());
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    auto fullScreen = [&] {
        const RECT rc = switcher.Rect();
        return ::EqualRect(&rc, &screen) != FALSE;
    };
    EXPECT_FALSE(FullScreenButtonChecked());

    ASSERT_TRUE(Click(CenterOf(switcher.ControlRect(IDC_FULL_SCREEN))));
    EXPECT_TRUE(WaitUntil(fullScreen)) << "the Full Screen button did not fill the screen";
    EXPECT_TRUE(FullScreenButtonChecked());
    EXPECT_TRUE(WaitUntil([] { return StoredFlags() == std::optional<uint32_t>(kFlags | qv::FLAG_FULL_SCREEN); }));

    // A double click on the window itself (the strip between the Menu and
    // Settings buttons) toggles back; the button follows.
    const RECT menu = switcher.ControlRect(IDC_MENU);
    const RECT settings = switcher.ControlRect(IDC_SETTINGS);
    ASSERT_LT(menu.bottom, settings.top);
    ASSERT_TRUE(DoubleClick({(menu.left + menu.right) / 2, (menu.bottom + settings.top) / 2}));
    EXPECT_TRUE(WaitUntil([&] { return !fullScreen(); })) << "a double click on the window did not leave full screen";
    EXPECT_FALSE(FullScreenButtonChecked());
    EXPECT_TRUE(WaitUntil([] { return StoredFlags() == std::optional<uint32_t>(kFlags); }));

    // So does the menu command.
    ASSERT_TRUE(Command(ID_SIZE_FULL_SCREEN));
    EXPECT_TRUE(fullScreen());
    EXPECT_TRUE(FullScreenButtonChecked());
    const POINT button = CenterOf(switcher.ControlRect(IDC_FULL_SCREEN));
    ASSERT_TRUE(Click(button));
    EXPECT_TRUE(WaitUntil([&] { return !fullScreen(); }))
        << "checked " << FullScreenButtonChecked() << ", under the mouse " << Describe(::WindowFromPoint(button))
        << ", foreground " << Describe(::GetForegroundWindow()) << ", capture/cursor at " << button.x << ","
        << button.y;
    // The click is posted input: the options are stored just after the resize.
    EXPECT_TRUE(WaitUntil([] { return StoredFlags() == std::optional<uint32_t>(kFlags); }));
    EXPECT_TRUE(switcher.Visible());
}

// Each way opens the settings dialog; cancelled, the switcher, hidden by the
// dialog, comes back as for Win+Tab and nothing is written.
TEST_F(MenuOptionsTest, F2TheSettingsCommandTheButtonAndASecondStartReachTheSettings) {
    struct Route {
        const char* name;
        std::function<void()> run;
    };
    const Route routes[] = {
        {"F2", [&] { keys.Tap(VK_F2); }},
        {"command", [&] { ::PostMessageW(switcher.hwnd(), WM_COMMAND, ID_SETTINGS, 0); }},
        {"button", [&] { Click(CenterOf(switcher.ControlRect(IDC_SETTINGS))); }},
        {"/settings", [&] { EXPECT_EQ(RunToEnd(L"/settings"), std::optional<DWORD>(0)); }},
    };
    ASSERT_NO_FATAL_FAILURE(Start(kFlags));
    ASSERT_TRUE(DeleteValue(kProgramKey, L"Flags"));
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(Open());
        keys.Tap(VK_TAB);
        ASSERT_TRUE(Selects(2));
        r.run();
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = SettingsDialog(quorvex.Pid())) != nullptr; }))
            << "no settings dialog";
        ASSERT_TRUE(Click(CenterOf(DialogItemRect(dialog, IDCANCEL))));
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
        // Shown again, rebuilt: on the task after the one in front.
        EXPECT_TRUE(Selects(1));
        EXPECT_TRUE(switcher.Visible());
        keys.Tap(VK_ESCAPE);
        ASSERT_TRUE(switcher.WaitHidden());
        ASSERT_TRUE(windows->Activate(0));
    }
    EXPECT_FALSE(ReadSetting(L"Flags")) << "a cancelled settings dialog wrote the options";
}

}  // namespace
