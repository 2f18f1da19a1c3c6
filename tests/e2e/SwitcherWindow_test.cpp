// The shown switcher window of the real Quorvex.exe: what hides it and what
// must leave it alone, its size and place on the screen, and the mouse on
// the task list and the preview.
//
// The driver's own windows are stacked in front of everything else, so the
// first tasks of the list are its windows in order, and compact mode names
// the selected task on the title line. Win+Tab opens the switcher: unlike
// Alt+Tab it stays open once the key is up, so keys and clicks can follow.
#include <gtest/gtest.h>

#include <windows.h>
#include <wtsapi32.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Options.h"
#include "kit/Handle.h"
#include "res/resource.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/Mouse.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// No welcome balloon (it would take the foreground) and no autostart entry
// (nothing here is about it); large icons, medium size and the desktop
// preview as by default.
constexpr uint32_t kFlags =
    (qv::FLAGS_DEFAULT | qv::FLAG_COMPACT_MODE) & ~(qv::FLAG_SHOW_WELCOME | qv::FLAG_AUTOSTART);
constexpr uint32_t kSizeBits = qv::FLAG_SIZE_MEDIUM | qv::FLAG_SIZE_LARGE | qv::FLAG_FULL_SCREEN;

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

std::string Format(const RECT& rc) {
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) +
           ", " + std::to_string(rc.bottom) + ")";
}

testing::AssertionResult SameRect(const RECT& seen, const RECT& expected) {
    if (::EqualRect(&seen, &expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the rectangle is " << Format(seen) << " instead of " << Format(expected);
}

RECT PrimaryScreen() { return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

std::vector<RECT> Monitors() {
    std::vector<RECT> found;
    ::EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM param) -> BOOL {
            MONITORINFO mi{};
            mi.cbSize = sizeof mi;
            if (::GetMonitorInfoW(monitor, &mi)) reinterpret_cast<std::vector<RECT>*>(param)->push_back(mi.rcMonitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

RECT MonitorOf(HWND hwnd) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &mi);
    return mi.rcMonitor;
}

// A length given at 96 DPI, at the screen's DPI.
int Scaled(int n) {
    const kit::WindowDC screen(nullptr);
    return ::MulDiv(n, ::GetDeviceCaps(screen.get(), LOGPIXELSX), 96);
}

// The task panel in compact mode: the icon with the panel's and the row's
// left margins (2 and 23 pixels) on both sides of it.
int CompactPanelWidth(int iconMetric) { return ::GetSystemMetrics(iconMetric) + 2 * (Scaled(2) + Scaled(23)); }

class SwitcherWindowTest : public SwitcherFixture {
protected:
    void Start(uint32_t flags = kFlags, size_t count = 3) { SwitcherFixture::Start(flags, count); }

    bool Send(UINT msg, WPARAM wParam, LPARAM lParam = 0) const {
        return SendTo(switcher.hwnd(), msg, wParam, lParam).has_value();
    }
    bool Command(WPARAM code, LPARAM bits = 0) const { return Send(qv::WM_SWITCHER, code, bits); }

    // The rectangle the switcher must take for these options, from the live
    // sizes of its Close button, its title line and its task panel.
    RECT ExpectedWindowRect(uint32_t flags) const {
        const RECT screen = PrimaryScreen();
        if (flags & qv::FLAG_FULL_SCREEN) return screen;
        const int ws = Width(screen);
        const int hs = Height(screen);
        const int k = (flags & qv::FLAG_SIZE_LARGE) ? 4 : (flags & qv::FLAG_SIZE_MEDIUM) ? 3 : 2;
        const int ph = (k * hs) / 7;
        int pw = (ws * ph) / hs;
        for (const RECT& m : Monitors()) pw = std::max(pw, (Width(m) * ph) / Height(m));
        const RECT close = switcher.ControlRect(IDC_CLOSE);
        const int th = Height(switcher.ControlRect(IDC_TITLE));
        const int panelRight = switcher.ControlRect(IDC_TASK_PANEL).right - switcher.ClientRect().left;
        const int w = panelRight + 2 * (Width(close) / 3) + pw;
        const int h = ph + 2 * ((5 * th) / 3 + Height(close));
        const int x = (ws - w) / 2;
        const int y = (hs - h) / 2;
        return {x, y, x + w, y + h};
    }

    // The preview area lies right of the task panel inside the window, has
    // the shape of the tasks' monitor, and the preview popup covers exactly
    // the inside of its 2-pixel border.
    testing::AssertionResult PreviewAreaFits() const {
        const RECT border = switcher.ControlRect(IDC_PREVIEW_BORDER);
        const RECT client = switcher.ClientRect();
        const RECT panel = switcher.ControlRect(IDC_TASK_PANEL);
        RECT inside = border;
        ::InflateRect(&inside, -Scaled(2), -Scaled(2));
        if (::IsRectEmpty(&inside))
            return testing::AssertionFailure() << "the border " << Format(border) << " is empty";
        if (border.left < panel.right || border.right > client.right || border.top < client.top ||
            border.bottom > client.bottom) {
            return testing::AssertionFailure() << "the border " << Format(border) << " is not in "
                                               << Format({panel.right, client.top, client.right, client.bottom});
        }
        const RECT monitor = MonitorOf(Window(0));
        const long long mw = Width(monitor);
        const long long mh = Height(monitor);
        // One side is derived from the other with truncation: within a pixel.
        if (std::llabs(Width(inside) * mh - Height(inside) * mw) >= std::max(mw, mh)) {
            return testing::AssertionFailure() << "the inside of the border " << Format(inside)
                                               << " does not have the monitor's shape " << mw << "x" << mh;
        }
        HWND popup = switcher.PreviewPopup();
        if (!popup || !::IsWindowVisible(popup)) return testing::AssertionFailure() << "no visible preview popup";
        RECT placed{};
        ::GetWindowRect(popup, &placed);
        if (!::EqualRect(&placed, &inside)) {
            return testing::AssertionFailure() << "the preview popup is at " << Format(placed) << ", not on "
                                               << Format(inside);
        }
        return testing::AssertionSuccess();
    }

    // Full screen on or off, as the window, the stored options and the
    // full-screen button all show it; `windowed` is where the window must
    // be when it is off.
    testing::AssertionResult InFullScreen(bool on, const RECT& windowed) const {
        const RECT expected = on ? PrimaryScreen() : windowed;
        if (!WaitUntil([&] {
                const RECT seen = switcher.Rect();
                return ::EqualRect(&seen, &expected) != FALSE;
            })) {
            return SameRect(switcher.Rect(), expected);
        }
        // The options are written at once, not only at exit.
        std::optional<uint32_t> stored;
        if (!WaitUntil([&] {
                stored = StoredFlags();
                return stored && ((*stored & qv::FLAG_FULL_SCREEN) != 0) == on;
            })) {
            return testing::AssertionFailure() << "the stored options are 0x" << std::hex << stored.value_or(0);
        }
        if (!quorvex.IsRunning()) return testing::AssertionFailure() << "the program ended";
        const std::optional<LRESULT> check =
            SendTo(::GetDlgItem(switcher.hwnd(), IDC_FULL_SCREEN), BM_GETCHECK, 0, 0);
        if (check != (on ? BST_CHECKED : BST_UNCHECKED))
            return testing::AssertionFailure() << "the full-screen button's check state is " << check.value_or(-1);
        return PreviewAreaFits();
    }

    // --- The rows of the task panel, found as a user finds them: by
    // clicking and reading which task the title line names. ---

    HWND Panel() const { return ::GetDlgItem(switcher.hwnd(), IDC_TASK_PANEL); }

    RECT PanelClient() const {
        RECT rc{};
        ::GetClientRect(Panel(), &rc);
        ::MapWindowPoints(Panel(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    // A point of the panel at offset y from its top, in one of three
    // columns. Probing clicks alternate between the outer two, further
    // apart than the double-click distance, so that two probes never make a
    // double click; the middle one is for the deliberate double clicks.
    enum class Column { Left, Middle, Right };
    POINT PanelPoint(int y, Column column) const {
        const RECT panel = PanelClient();
        const int quarter = Width(panel) / 4;
        const int x = column == Column::Left ? panel.left + quarter
                      : column == Column::Right ? panel.right - quarter
                                                : (panel.left + panel.right) / 2;
        return {x, panel.top + y};
    }

    // The driver's window whose task a click at offset y selects, -1 when
    // the title line names none of them. The selection is first put on
    // the task kProbeFrom, whose row lies below every probed offset, so that
    // every probe changes the title line.
    static constexpr size_t kProbeFrom = 4;
    int TaskAt(int y) {
        keys.Tap(static_cast<WORD>('1' + kProbeFrom));
        if (!Selects(kProbeFrom)) return -1;
        m_column = m_column == Column::Left ? Column::Right : Column::Left;
        if (!Click(PanelPoint(y, m_column))) return -1;
        std::wstring seen;
        WaitUntil([&] { return (seen = switcher.TitleLine()) != windows->Title(kProbeFrom); }, 2s);
        for (size_t i = 0; i < windows->size(); ++i) {
            if (seen == windows->Title(i)) return static_cast<int>(i);
        }
        return -1;
    }

    // The first offset in (lo, hi] whose click selects a task after `row`,
    // given that lo selects `row` itself.
    void FindRowEnd(int row, int lo, int hi, int* end) {
        const int atHi = TaskAt(hi);
        ASSERT_GT(atHi, row) << "a click at offset " << hi << " of the panel selected window " << atHi;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            const int at = TaskAt(mid);
            ASSERT_GE(at, row) << "a click at offset " << mid << " of the panel selected window " << at
                               << " instead of window " << row << " or a later one";
            (at == row ? lo : hi) = mid;
        }
        *end = hi;
    }

    // Rows all have one height and hold at least an icon.
    struct Rows {
        int top1 = 0;  // offset of row 1 from the panel's top
        int height = 0;
        int Center(int row) const { return top1 + (row - 1) * height + height / 2; }
        int Bottom(int row) const { return top1 + row * height; }
    };

    void MeasureRows(Rows* rows) {
        ASSERT_GT(windows->size(), kProbeFrom);
        const int icon = ::GetSystemMetrics(SM_CYICON);
        const int lo = icon / 2;
        int top1 = 0;
        int top2 = 0;
        ASSERT_NO_FATAL_FAILURE(FindRowEnd(0, lo, lo + 2 * icon, &top1));
        ASSERT_NO_FATAL_FAILURE(FindRowEnd(1, top1, top1 + 2 * icon, &top2));
        rows->top1 = top1;
        rows->height = top2 - top1;
    }

    // The number of tasks: Right from the first task until it comes round.
    size_t CountTasks() {
        keys.Tap(VK_HOME);
        if (!Selects(0)) return 0;
        for (size_t n = 1; n < 100; ++n) {
            const std::wstring before = switcher.TitleLine();
            keys.Tap(VK_RIGHT);
            std::wstring now;
            // Two tasks of the system with one title in a row only cost time.
            WaitUntil([&] { return (now = switcher.TitleLine()) != before; }, 1s);
            if (now == windows->Title(0)) return n;
        }
        return 0;
    }

private:
    Column m_column = Column::Left;
};

// While the session is locked nothing shows the switcher, and unlocking
// does not bring it back by itself.
TEST_F(SwitcherWindowTest, SessionLockHidesTheSwitcherAndKeepsItHiddenUntilUnlocked) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1));
    EXPECT_FALSE(switcher.Visible()) << "the lock did not hide the switcher";

    // An event other than unlock leaves the lock in force. The keys go to
    // a window of ours, which ignores a lone Alt.
    ASSERT_TRUE(Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOGON, 1));
    ASSERT_TRUE(windows->Activate(0));
    keys.Down(VK_LWIN);
    keys.Tap(VK_TAB);
    keys.Up(VK_LWIN);
    keys.Down(VK_LMENU);
    keys.Tap(VK_TAB);
    keys.Up(VK_LMENU);
    ASSERT_TRUE(Command(qv::SWITCH_NEXT));
    EXPECT_FALSE(switcher.Visible()) << "a switcher command showed it while locked";
    EXPECT_EQ(RunToEnd(L""), std::optional<DWORD>(0));
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); })) << "the switcher showed while locked";

    ASSERT_TRUE(Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1));
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); })) << "the unlock showed the switcher";
    ASSERT_TRUE(windows->Activate(0));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Selects(1));
}

TEST_F(SwitcherWindowTest, CloseMessageOnlyHidesTheSwitcherAndItsPreview) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND popup = switcher.PreviewPopup();
    ASSERT_TRUE(popup && ::IsWindowVisible(popup)) << "no preview popup is shown with the switcher";

    ASSERT_TRUE(Send(WM_CLOSE, 0));
    ASSERT_TRUE(switcher.WaitHidden()) << "WM_CLOSE did not hide the switcher";
    // The popup is hidden within the same hide, which another process can
    // watch halfway through.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(popup); })) << "the preview popup stayed on the screen";
    EXPECT_TRUE(HoldsFor([&] { return quorvex.IsRunning() && !switcher.Visible(); }));

    ASSERT_TRUE(windows->Activate(0));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Selects(1));
    EXPECT_TRUE(::IsWindowVisible(popup));
}

// Codes outside the command table, also those that equal a command in
// their low 32 bits only, do nothing shown or hidden; and activation while
// hidden has no selection left to activate.
TEST_F(SwitcherWindowTest, UnlistedCommandsAndActivateWhileHiddenDoNothing) {
    const WPARAM kUnlisted[] = {1,
                                qv::SWITCH_NEXT - 1,
                                qv::SWITCH_SHOW,
                                qv::SWITCH_SHOW + 1,
                                0xFFFF,
                                (WPARAM{1} << 32) | qv::SWITCH_NEXT,
                                (WPARAM{1} << 32) | qv::SWITCH_ACTIVATE,
                                ~WPARAM{0}};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));
    for (WPARAM code : kUnlisted) {
        ASSERT_TRUE(Command(code));
        EXPECT_TRUE(switcher.Visible()) << "code 0x" << std::hex << code << " hid the switcher";
        EXPECT_EQ(switcher.TitleLine(), windows->Title(1)) << "code 0x" << std::hex << code << " moved the selection";
    }

    keys.Tap(VK_RIGHT);
    ASSERT_TRUE(Selects(2));
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden());
    ASSERT_TRUE(ForegroundBecomes(0));
    for (WPARAM code : kUnlisted) {
        ASSERT_TRUE(Command(code));
        EXPECT_FALSE(switcher.Visible()) << "code 0x" << std::hex << code << " showed the switcher";
    }
    ASSERT_TRUE(Command(qv::SWITCH_ACTIVATE));
    EXPECT_TRUE(StaysOn(0)) << "the foreground is " << Describe(::GetForegroundWindow());
}

TEST_F(SwitcherWindowTest, ExitWinsOverTheOtherWordsOfASecondStart) {
    ASSERT_TRUE(WriteDwordSetting(L"Flags", kFlags));
    for (const wchar_t* args : {L"/exit /settings", L"/settings /exit", L"/escape /exit"}) {
        SCOPED_TRACE(testing::Message() << "second start with " << args);
        ASSERT_TRUE(quorvex.Start()) << quorvex.StartFailure();
        ASSERT_TRUE(quorvex.WaitForSwitcher());
        EXPECT_EQ(RunToEnd(args), std::optional<DWORD>(0));
        EXPECT_TRUE(quorvex.WaitForExit()) << "the running copy did not end";
        EXPECT_EQ(quorvex.ExitCode(), std::optional<DWORD>(0));
    }
}

TEST_F(SwitcherWindowTest, F11TogglesFullScreenAndSavesTheOptionsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Selects(1));
    const RECT windowed = switcher.Rect();
    ASSERT_TRUE(SameRect(windowed, ExpectedWindowRect(kFlags)));

    keys.Tap(VK_F11);
    EXPECT_TRUE(InFullScreen(true, windowed));
    EXPECT_TRUE(switcher.Visible());
    EXPECT_EQ(switcher.TitleLine(), windows->Title(1));

    keys.Tap(VK_F11);
    EXPECT_TRUE(InFullScreen(false, windowed));
    // The size option was kept through full screen.
    EXPECT_EQ(StoredFlags(), std::optional<uint32_t>(kFlags));
}

struct SizeCase {
    const char* name;
    uint32_t sizeBits;
    uint32_t cleared = 0;  // further options taken out
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WindowSizeTest : public SwitcherWindowTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizeTest, WindowIsCentredOnThePrimaryScreenAroundAPreviewOfTheMonitorsShape) {
    const uint32_t flags = ((kFlags & ~kSizeBits) | GetParam().sizeBits) & ~GetParam().cleared;
    ASSERT_NO_FATAL_FAILURE(Start(flags));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(SameRect(switcher.Rect(), ExpectedWindowRect(flags)));
    EXPECT_TRUE(switcher.Topmost());
    EXPECT_TRUE(PreviewAreaFits());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         testing::Values(SizeCase{"Small", 0}, SizeCase{"Medium", qv::FLAG_SIZE_MEDIUM},
                                         SizeCase{"Large", qv::FLAG_SIZE_LARGE},
                                         SizeCase{"LargeWinsOverMedium", qv::FLAG_SIZE_MEDIUM | qv::FLAG_SIZE_LARGE},
                                         SizeCase{"FullScreenIgnoresTheSize",
                                                  qv::FLAG_FULL_SCREEN | qv::FLAG_SIZE_LARGE},
                                         // A stored word without the desktop preview is laid out all the same.
                                         SizeCase{"WithoutDesktopPreview", qv::FLAG_SIZE_MEDIUM,
                                                  qv::FLAG_DESKTOP_PREVIEW}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

struct PanelCase {
    const char* name;
    uint32_t flags;
    int iconMetric;  // 0: the panel keeps the width it was created with
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelWidthTest : public SwitcherWindowTest, public testing::WithParamInterface<PanelCase> {};

// Compact mode shrinks the list to its icon column; the window follows the
// panel.
TEST_P(PanelWidthTest, CompactModeShrinksThePanelToTheIconColumn) {
    const PanelCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c.flags));
    const int created = Width(switcher.ControlRect(IDC_TASK_PANEL));
    ASSERT_NO_FATAL_FAILURE(Open());
    const int expected = c.iconMetric ? CompactPanelWidth(c.iconMetric) : created;
    EXPECT_EQ(Width(switcher.ControlRect(IDC_TASK_PANEL)), expected);
    EXPECT_TRUE(SameRect(switcher.Rect(), ExpectedWindowRect(c.flags)));
    EXPECT_TRUE(PreviewAreaFits());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PanelWidthTest,
    testing::Values(PanelCase{"CompactWithLargeIcons", kFlags | qv::FLAG_LARGE_ICONS, SM_CXICON},
                    PanelCase{"CompactWithSmallIcons", kFlags & ~qv::FLAG_LARGE_ICONS, SM_CXSMICON},
                    PanelCase{"NotCompact", kFlags & ~qv::FLAG_COMPACT_MODE, 0}),
    [](const testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

// Leaving compact mode gives the list back exactly the width it had before,
// however often it was filled in between: hidden and shown again, and with
// the icon size changed, which changes the compact width itself.
TEST_F(SwitcherWindowTest, LeavingCompactModeRestoresThePanelsEarlierWidth) {
    const uint32_t flags = kFlags & ~qv::FLAG_COMPACT_MODE;
    ASSERT_TRUE(flags & qv::FLAG_LARGE_ICONS);
    auto panelWidth = [&] { return Width(switcher.ControlRect(IDC_TASK_PANEL)); };
    ASSERT_NO_FATAL_FAILURE(Start(flags));
    ASSERT_NO_FATAL_FAILURE(Open());
    const int wide = panelWidth();
    ASSERT_GT(wide, CompactPanelWidth(SM_CXICON));

    ASSERT_TRUE(Send(WM_COMMAND, ID_COMPACT_MODE));
    EXPECT_EQ(panelWidth(), CompactPanelWidth(SM_CXICON));
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden());
    ASSERT_TRUE(windows->Activate(0));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(panelWidth(), CompactPanelWidth(SM_CXICON));
    ASSERT_TRUE(Send(WM_COMMAND, ID_LARGE_ICONS));
    EXPECT_EQ(panelWidth(), CompactPanelWidth(SM_CXSMICON));

    ASSERT_TRUE(Send(WM_COMMAND, ID_COMPACT_MODE));
    EXPECT_EQ(panelWidth(), wide);
    EXPECT_TRUE(SameRect(switcher.Rect(), ExpectedWindowRect(flags)));
    EXPECT_TRUE(PreviewAreaFits());
}

// The popup over the preview answers hit tests as transparent, so that a
// click anywhere on the preview reaches the border static below it. (Wine
// passes such a click on only when the next window in z-order is the popup's
// owner: nothing of the switcher's, tooltips included, may lie between.)
TEST_F(SwitcherWindowTest, ClickOnThePreviewActivatesTheSelectedTask) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open());
    keys.Tap(VK_RIGHT);
    ASSERT_TRUE(Selects(2));
    const RECT border = switcher.ControlRect(IDC_PREVIEW_BORDER);
    const POINT center = CenterOf(border);
    HWND popup = switcher.PreviewPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(SendTo(popup, WM_NCHITTEST, 0, MAKELPARAM(center.x, center.y)), std::optional<LRESULT>(HTTRANSPARENT))
        << "the preview popup takes the clicks meant for the preview";

    ASSERT_TRUE(Click(center));
    EXPECT_TRUE(ForegroundBecomes(2));
    EXPECT_TRUE(switcher.WaitHidden());
}

// A double click below the rows toggles full screen and leaves the
// switcher open; on a row it activates that row's task.
TEST_F(SwitcherWindowTest, DoubleClickBelowTheRowsTogglesFullScreenAndOnARowActivatesItsTask) {
    ASSERT_NO_FATAL_FAILURE(Start(kFlags, kProbeFrom + 1));
    ASSERT_NO_FATAL_FAILURE(Open());
    const RECT windowed = switcher.Rect();
    Rows rows;
    ASSERT_NO_FATAL_FAILURE(MeasureRows(&rows));
    const size_t tasks = CountTasks();
    ASSERT_GE(tasks, windows->size());
    const int lastBottom = rows.Bottom(static_cast<int>(tasks) - 1);

    const size_t selected = 2;
    keys.Tap(static_cast<WORD>('1' + selected));
    ASSERT_TRUE(Selects(selected));
    for (bool on : {true, false}) {
        const int below = (lastBottom + Height(PanelClient())) / 2;
        ASSERT_GT(below, lastBottom) << "the panel has no room below its " << tasks << " rows";
        ASSERT_TRUE(DoubleClick(PanelPoint(below, Column::Middle)));
        EXPECT_TRUE(InFullScreen(on, windowed));
        EXPECT_TRUE(switcher.Visible());
        EXPECT_EQ(switcher.TitleLine(), windows->Title(selected));
    }

    ASSERT_TRUE(DoubleClick(PanelPoint(rows.Center(3), Column::Middle)));
    EXPECT_TRUE(ForegroundBecomes(3));
    EXPECT_TRUE(switcher.WaitHidden());
}

}  // namespace
