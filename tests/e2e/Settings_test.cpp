// The settings dialog and the hotkey error dialog of the real Quorvex.exe:
// what OK and Cancel store, a hotkey typed into a field, and a hotkey that
// another process already holds. The ways to open the settings are in
// MenuOptions_test.cpp.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "core/Options.h"
#include "res/resource.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/Mouse.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/Wait.h"
#include "tests/e2e/SwitcherFixture.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// No welcome balloon (it saves by itself) and no daily check.
constexpr uint32_t kFlags = qv::FLAGS_DEFAULT & ~qv::FLAG_SHOW_WELCOME;

// A visible top-level dialog of the process with this caption.
HWND FindDialog(DWORD pid, const wchar_t* caption) {
    HWND hwnd = nullptr;
    while ((hwnd = ::FindWindowExW(nullptr, hwnd, L"#32770", caption)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid && ::IsWindowVisible(hwnd)) return hwnd;
    }
    return nullptr;
}

RECT ItemRect(HWND dialog, int id) {
    RECT rc{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rc);
    return rc;
}

bool ClickItem(HWND dialog, int id) { return Click(CenterOf(ItemRect(dialog, id))); }

// Whether this process can take the combination: false while anyone holds it.
bool CombinationIsFree(UINT modifiers, UINT vk) {
    if (!::RegisterHotKey(nullptr, 0x7100, modifiers, vk)) return false;
    ::UnregisterHotKey(nullptr, 0x7100);
    return true;
}

class SettingsE2E : public ProgramFixture {
protected:
    void Start(uint32_t flags = kFlags) { StartProgram(flags); }

    HWND WaitForSettings() {
        HWND dialog = nullptr;
        WaitUntil([&] { return (dialog = FindDialog(quorvex.Pid(), L"Quorvex")) != nullptr; });
        return dialog;
    }

    // Settings opened by a second start with /settings.
    HWND OpenSettings() {
        if (RunToEnd(L"/settings") != std::optional<DWORD>(0)) return nullptr;
        return WaitForSettings();
    }

    bool WaitClosed(HWND dialog) {
        return WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); });
    }
};

TEST_F(SettingsE2E, UpdateCheckTickedStoresOnOkOnly) {
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = OpenSettings();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ClickItem(dialog, IDC_CHECK_UPDATES));
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageW(::GetDlgItem(dialog, IDC_CHECK_UPDATES), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(ClickItem(dialog, IDCANCEL));
    ASSERT_TRUE(WaitClosed(dialog));
    EXPECT_TRUE(HoldsFor([&] { return StoredDword(L"Flags") == kFlags; }));

    dialog = OpenSettings();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ClickItem(dialog, IDC_CHECK_UPDATES));
    ASSERT_TRUE(ClickItem(dialog, IDOK));
    ASSERT_TRUE(WaitClosed(dialog));
    EXPECT_TRUE(WaitUntil([&] { return StoredDword(L"Flags") == (kFlags | qv::FLAG_CHECK_UPDATES); }))
        << "stored at once, not at exit";
}

// Ending the program from outside also ends the dialog it has open, as a
// cancel: nothing is stored.
TEST_F(SettingsE2E, ExitFromASecondStartEndsTheProgramWhileTheDialogIsOpen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND dialog = OpenSettings();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ClickItem(dialog, IDC_CHECK_UPDATES));
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageW(::GetDlgItem(dialog, IDC_CHECK_UPDATES), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_EQ(RunToEnd(L"/exit"), std::optional<DWORD>(0));
    EXPECT_TRUE(quorvex.WaitForExit()) << "the open settings dialog kept the program running";
    EXPECT_EQ(StoredDword(L"Flags"), kFlags);
}

// Typed into the field, the keys show there and reach nothing else; OK
// stores and registers the hotkey and lets a failure of it be reported again.
TEST_F(SettingsE2E, HotkeyTypedIntoTheFieldIsStoredAndRegistered) {
    ASSERT_TRUE(CombinationIsFree(MOD_CONTROL | MOD_SHIFT, 'K'));
    ASSERT_NO_FATAL_FAILURE(Start(kFlags | qv::FLAG_NO_HOTKEY_ERROR));
    HWND dialog = OpenSettings();
    ASSERT_TRUE(dialog);
    HWND field = ::GetDlgItem(dialog, IDC_HOTKEY1);
    EXPECT_EQ(L"None", WindowTextOf(field));
    // Opened by a message from another process, the dialog may not have the
    // foreground yet, and a click may reach whatever the display server still
    // stacks above it: this test is about typing into the field, so it brings
    // the dialog to the front itself. The activation puts the focus back on
    // the control that had it; the click that counts comes once it settled.
    const auto inFront = [&] { return WaitUntilSteady([&] { return ::GetForegroundWindow() == dialog; }, 200ms, 1500ms); };
    for (int attempt = 0; attempt < 3 && !inFront(); ++attempt) {
        ClickItem(dialog, IDC_HOTKEY1);
        ::SetForegroundWindow(dialog);
    }
    const std::wstring front = WindowTextOf(::GetForegroundWindow());
    ASSERT_EQ(::GetForegroundWindow(), dialog)
        << "the settings dialog did not come to the front; in front: " << std::string(front.begin(), front.end());
    ASSERT_TRUE(ClickItem(dialog, IDC_HOTKEY1));
    const DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
    ASSERT_TRUE(WaitUntilSteady(
        [&] {
            GUITHREADINFO info{sizeof(info)};
            return ::GetGUIThreadInfo(thread, &info) && info.hwndFocus == field;
        },
        100ms))
        << "the click did not give the field the focus";
    std::wstring shown;
    const auto reads = [&](const wchar_t* text) {
        const bool ok = WaitUntil([&] { return (shown = WindowTextOf(field)) == text; });
        if (!ok) ADD_FAILURE() << "the field reads " << std::string(shown.begin(), shown.end());
        return ok;
    };
    // Alt+Tab goes to the field, not to the switcher's hook.
    keys.Down(VK_MENU);
    keys.Tap(VK_TAB);
    keys.Up(VK_MENU);
    EXPECT_TRUE(reads(L"Alt + Tab"));
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); })) << "the switcher saw Alt+Tab";
    // Esc is recorded as a key and does not cancel.
    keys.Tap(VK_ESCAPE);
    EXPECT_TRUE(reads(L"Esc"));
    EXPECT_TRUE(::IsWindowVisible(dialog));
    keys.Down(VK_CONTROL);
    keys.Down(VK_SHIFT);
    keys.Tap('K');
    keys.Up(VK_SHIFT);
    keys.Up(VK_CONTROL);
    EXPECT_TRUE(reads(L"Ctrl + Shift + K"));
    ASSERT_TRUE(ClickItem(dialog, IDOK));
    ASSERT_TRUE(WaitClosed(dialog));
    EXPECT_TRUE(WaitUntil([&] { return StoredDword(L"HkCustom1") == 0x64Bu; }));
    EXPECT_EQ(kFlags, StoredDword(L"Flags")) << "the changed hotkey clears the no-error bit";
    EXPECT_FALSE(CombinationIsFree(MOD_CONTROL | MOD_SHIFT, 'K')) << "registered by the program";
}

// A combination that this driver holds, so the program's registration fails.
class HeldHotkey {
public:
    HeldHotkey() { held = ::RegisterHotKey(nullptr, 0x7101, MOD_CONTROL | MOD_ALT, 'J') != FALSE; }
    ~HeldHotkey() {
        if (held) ::UnregisterHotKey(nullptr, 0x7101);
    }
    static constexpr uint32_t kWord = 0x34A;  // Ctrl + Alt + J
    bool held;
};

TEST_F(SettingsE2E, HotkeyHeldElsewhereIsReportedUntilTheUserSaysNoMore) {
    HeldHotkey other;
    ASSERT_TRUE(other.held);
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom1", HeldHotkey::kWord));
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND error = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (error = FindDialog(quorvex.Pid(), L"Quorvex - Error")) != nullptr; }));
    EXPECT_EQ(1, ::SendMessageW(::GetDlgItem(error, IDC_HOTKEY_LIST), LVM_GETITEMCOUNT, 0, 0));
    ASSERT_TRUE(ClickItem(error, IDC_DONT_SHOW));
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageW(::GetDlgItem(error, IDC_DONT_SHOW), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(ClickItem(error, IDOK));
    ASSERT_TRUE(WaitClosed(error));
    EXPECT_EQ(kFlags, StoredDword(L"Flags")) << "not stored before the next save";

    // The next save (here the one at exit) stores the bit...
    EXPECT_EQ(RunToEnd(L"/exit"), std::optional<DWORD>(0));
    ASSERT_TRUE(quorvex.WaitForExit());
    EXPECT_EQ(kFlags | qv::FLAG_NO_HOTKEY_ERROR, StoredDword(L"Flags"));

    // ...and with it no dialog comes.
    ASSERT_TRUE(quorvex.Start()) << quorvex.StartFailure();
    ASSERT_TRUE(quorvex.WaitForSwitcher());
    EXPECT_TRUE(HoldsFor([&] { return FindDialog(quorvex.Pid(), L"Quorvex - Error") == nullptr; }, 1000ms));
}

}  // namespace
