// The fixture of the tests that switch tasks: windows of the driver's own,
// the real Quorvex.exe started on a clean registry key, and the checks that
// read back what the switcher selected and which window came to the front.
//
// The task list follows the z-order, and the system may have top-level
// windows of its own. The driver's windows are stacked in front of them, so
// expectations are stated as positions among our windows.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Options.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"
#include "tests/e2e/support/XKeys.h"

namespace e2e {

// Compact mode puts the selected task's window title on the title line. No
// welcome balloon: it would take the foreground during the test.
constexpr uint32_t kSwitchingFlags = (qv::FLAGS_DEFAULT | qv::FLAG_COMPACT_MODE) & ~qv::FLAG_SHOW_WELCOME;

// Sent, not posted: the other process has handled the message when this
// returns, so its effect, or the lack of one, can be read at once. Nothing
// when it did not answer.
inline std::optional<LRESULT> SendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(kTimeout.count()), &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

inline std::optional<uint32_t> StoredDword(const wchar_t* name) {
    const std::optional<RegValue> v = ReadSetting(name);
    return v ? v->Dword() : std::nullopt;
}

inline std::optional<uint32_t> StoredFlags() { return StoredDword(L"Flags"); }

// A popup menu on the screen, or NULL.
inline HWND VisiblePopupMenu() {
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu && ::IsWindowVisible(menu) ? menu : nullptr;
}

// Waits for the popup menu `find` names to take input: shown, its thread in
// the menu loop, and both for a moment, so that keys sent next reach the
// menu rather than a loop still starting. NULL when none came.
inline HWND WaitForPopupMenu(const std::function<HWND()>& find = VisiblePopupMenu) {
    HWND popup = nullptr;
    const bool ready = WaitUntilSteady(
        [&] {
            HWND shown = find();
            if (!shown || (popup && shown != popup)) {
                popup = shown;
                return false;
            }
            popup = shown;
            GUITHREADINFO info{sizeof(info)};
            return ::GetGUIThreadInfo(::GetWindowThreadProcessId(shown, nullptr), &info) &&
                   (info.flags & GUI_INMENUMODE) != 0;
        },
        std::chrono::milliseconds(150));
    return ready ? popup : nullptr;
}

inline std::wstring Describe(HWND hwnd) {
    if (!hwnd) return L"(none)";
    wchar_t text[256];
    const int len = ::GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
    if (len > 0) return L"\"" + std::wstring(text, len) + L"\"";
    wchar_t cls[64];
    const int clsLen = ::GetClassNameW(hwnd, cls, static_cast<int>(std::size(cls)));
    return L"a window of class " + std::wstring(cls, clsLen > 0 ? clsLen : 0);
}

// The first visible top-level windows, front to back.
inline std::wstring DescribeFront(size_t count) {
    std::wstring text;
    for (HWND h = ::GetTopWindow(nullptr); h && count > 0; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h)) continue;
        text += (text.empty() ? L"" : L", ") + Describe(h);
        --count;
    }
    return text;
}

// The real Quorvex.exe on a clean registry key: no copy left running
// before the test, and no key, Run value or held key left after it.
class ProgramFixture : public testing::Test {
protected:
    void SetUp() override {
        EndStrayCopies();
        ASSERT_TRUE(DeleteTree(kProgramKey));
    }

    void TearDown() override {
        keys.ReleaseAll();
        xkeys.ReleaseAll();
        quorvex.End();
        DeleteTree(kProgramKey);
        DeleteValue(kRunKey, kRunValueName);
    }

    // Stores `flags`, starts the program and waits for its hidden switcher.
    void StartProgram(uint32_t flags) {
        ASSERT_TRUE(WriteDwordSetting(L"Flags", flags));
        ASSERT_TRUE(quorvex.Start()) << quorvex.StartFailure();
        ASSERT_TRUE(quorvex.WaitForSwitcher()) << "no switcher window appeared";
        switcher = SwitcherWindow(quorvex.Switcher());
    }

    QuorvexProcess quorvex;
    SwitcherWindow switcher;
    Keyboard keys;
    XKeys xkeys;  // keys held through the X server, as a physical keyboard holds them
};

class SwitcherFixture : public ProgramFixture {
protected:
    void TearDown() override {
        ProgramFixture::TearDown();
        windows.reset();
    }

    // Opens `count` windows of our own, starts the program with `flags` and
    // stacks the windows in front, window 0 in the foreground.
    void Start(uint32_t flags = kSwitchingFlags, size_t count = 3) {
        std::vector<std::wstring> titles;
        for (size_t i = 0; i < count; ++i) titles.push_back(L"Quorvex e2e task " + std::to_wstring(i));
        windows = std::make_unique<TestWindows>(titles);
        ASSERT_TRUE(windows->Ready());
        ASSERT_TRUE(windows->Activate(0));
        const int activations = windows->Activations(0);
        ASSERT_NO_FATAL_FAILURE(StartProgram(flags));
        // The program's start-up moves the foreground and the z-order: its
        // tray icon brings the shell's tray window up in front (under Wine,
        // a window of its own), its hidden window takes the foreground when
        // its message loop first runs, and its start-up tick hands the
        // foreground back to window 0, raising it. That return is the last
        // of it; only then is the stack ours. The tick raises the window
        // before it makes it the foreground window, and the raise alone can
        // activate it within its own thread: both must have happened.
        // (Window 0's own record sees an activation however short.)
        ASSERT_TRUE(WaitUntil([&] {
            return windows->Activations(0) > activations && ::GetForegroundWindow() == Window(0);
        }))
            << "the program did not hand the foreground back to window 0; it is "
            << Describe(::GetForegroundWindow());
        ASSERT_TRUE(windows->Stack()) << "the windows are not in front in order: "
                                      << DescribeFront(windows->size() + 2);
    }

    HWND Window(size_t i) const { return (*windows)[i]; }

    // Opens the switcher with Win+Tab, which (unlike Alt+Tab) leaves it open
    // once the keys are up, and waits until the show is complete.
    void Open() {
        keys.Down(VK_LWIN);
        keys.Tap(VK_TAB);
        keys.Up(VK_LWIN);
        ASSERT_TRUE(switcher.WaitVisible()) << "Win+Tab did not show the switcher";
        // The preview popup is shown within the same show, which another
        // process can watch halfway through: wait for the end of it.
        ASSERT_TRUE(WaitUntil([&] {
            HWND popup = switcher.PreviewPopup();
            return popup && ::IsWindowVisible(popup);
        })) << "the preview popup did not come with the switcher";
    }

    enum class Tab { Tapped, Held };

    // Alt held through the X server, so that it stays down while the
    // switcher takes the focus; Tab, tapped or held too, shows the switcher
    // on task 1.
    void OpenHoldingAlt(Tab tab) {
        ASSERT_TRUE(XKeys::Available()) << "xdotool is missing (tools/setup.sh installs it)";
        ASSERT_TRUE(xkeys.Down("Alt_L"));
        ASSERT_TRUE(tab == Tab::Held ? xkeys.Down("Tab") : xkeys.Tap("Tab"));
        ASSERT_TRUE(switcher.WaitVisible()) << "Alt+Tab did not show the switcher";
        ASSERT_TRUE(Selects(1));
    }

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

    std::unique_ptr<TestWindows> windows;
};

}  // namespace e2e
