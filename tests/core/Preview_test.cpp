/*
 * Checks the pure geometry helpers that place a window's rectangle on the preview, and the
 * PreviewThumbnails class that fills numbered thumbnail slots through a PreviewPlatform. A
 * scripted fake platform records every register, update, size and unregister call in one log, so
 * each fixture test can compare the exact order of calls. The fixture's Show first releases the
 * window slots, then passes a request, the current monitor and a layout callback. The desktop and
 * taskbar slots survive between calls on the same monitor and are rebuilt when the monitor
 * changes.
 */
#include "core/Preview.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace qv {

// Lets gtest print a Rect as (left,top)-(right,bottom) in failure messages and SCOPED_TRACE; it
// sits in namespace qv so argument-dependent lookup finds it.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

constexpr Rect kMon0{0, 0, 1920, 1080};
// The second monitor lies directly right of the first, so a window moved 1920 px right must map to
// the same preview rectangle.
constexpr Rect kMon1{1920, 0, 3840, 1080};
constexpr Size kPreview{821, 462};

// Each window is mapped on monitor 0 and again, shifted 1920 px right, on monitor 1; equal results
// show that the mapping depends only on the window's offset within its monitor. Edges may land
// outside the preview, as the negative values and the 824 show.
TEST(PreviewMapping, WorkedExamplesOnFirstAndSecondMonitor) {
    struct Case {
        Rect window;
        Rect expected;
    } cases[] = {
        {{100, 50, 900, 650}, {42, 20, 385, 279}},
        {{0, 0, 1920, 1080}, {0, 0, 821, 462}},
        {{-8, -8, 1928, 1048}, {-3, -4, 824, 449}},
        {{100, 50, 500, 650}, {41, 20, 214, 278}},      // portrait
        {{-800, 100, 0, 700}, {-343, 41, 0, 300}},      // touches the left edge from outside
    };
    for (const Case& c : cases) {
        // Names the failing window in the message, since all cases share one pair of expectations.
        SCOPED_TRACE(testing::PrintToString(c.window));
        EXPECT_EQ(MapToPreview(c.window, kMon0, kPreview), c.expected);
        const Rect moved{c.window.left + 1920, c.window.top, c.window.right + 1920, c.window.bottom};
        EXPECT_EQ(MapToPreview(moved, kMon1, kPreview), c.expected);
    }
}

// Edges are compared inclusively: a window ending at x = 0, or starting at the corner (1920,
// 1080), still touches monitor 0, while a one-pixel gap, as at -1 or 1921, does not.
TEST(PreviewMapping, OverlapCountsSharedEdges) {
    EXPECT_TRUE(TouchesMonitor({-800, 100, 0, 700}, kMon0));
    EXPECT_TRUE(TouchesMonitor({1920, 1080, 2000, 1200}, kMon0));
    EXPECT_FALSE(TouchesMonitor({-800, 100, -1, 700}, kMon0));
    EXPECT_FALSE(TouchesMonitor({1921, 0, 2000, 10}, kMon0));
    EXPECT_FALSE(TouchesMonitor({0, 1081, 10, 1200}, kMon0));
    EXPECT_FALSE(TouchesMonitor({0, -50, 10, -1}, kMon0));
}

// The source 1936 x 1056 exceeds the 1920 x 1040 work area by 16 px each way, less than the 20 px
// allowed, so it is centred: left = (1920 - 1936) / 2 = -8, top = (1040 - 1056) / 2 = -8, right =
// -8 + 1936 = 1928, bottom = -8 + 1056 = 1048.
TEST(PreviewMapping, WindowMinimizedFromMaximizedIsCentredInTheWorkArea) {
    const Rect restored{100, 100, 900, 700};
    const Rect work{0, 0, 1920, 1040};
    EXPECT_EQ(MinimizedWindowRect(restored, work, {1936, 1056}, {20, 20}), (Rect{-8, -8, 1928, 1048}));
    // Not below the work area plus 20 px: drawn at its restored place.
    EXPECT_EQ(MinimizedWindowRect(restored, work, {1940, 1056}, {20, 20}), restored);
    // A source no larger than the work area is an ordinary minimized window.
    EXPECT_EQ(MinimizedWindowRect(restored, work, {800, 600}, {20, 20}), restored);
}

// A zero-sized monitor yields an empty rectangle instead of dividing by zero; the two huge calls
// only check that extreme coordinates do not trap when built with UBSan.
TEST(PreviewMapping, DegenerateInputGivesNoUndefinedArithmetic) {
    EXPECT_EQ(MapToPreview({0, 0, 10, 10}, {0, 0, 0, 0}, kPreview), (Rect{}));
    const Rect huge{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    (void)MapToPreview(huge, kMon0, {INT32_MAX, INT32_MAX});  // wraps, never traps under UBSan
    (void)MinimizedWindowRect(huge, {0, 0, INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}, {20, 20});
}

// A desktop of scripted windows; every thumbnail call is logged in order.
class FakePreviewPlatform : public PreviewPlatform {
public:
    // Scripted state of one window; an entry left at its defaults is not minimized, has no parent
    // and has no source size.
    struct Window {
        Rect rect;
        bool iconic = false;
        bool parent = false;
        Rect normal;
        std::optional<Size> source;  // the thumbnail's source size
    };

    // Returns 0 for windows in failRegister, which the code under test must treat as failure;
    // otherwise it hands out increasing ids from 1 and records each as live and mapped to its
    // source window.
    ThumbnailId Register(WindowId source) override {
        log.push_back("register " + Name(source));
        if (failRegister.count(source)) return 0;
        const ThumbnailId id = nextId++;
        sources[id] = source;
        live.insert(id);
        return id;
    }
    // Stores the properties even when the update is then reported as failed, so tests can still
    // read what was sent.
    bool Update(ThumbnailId thumb, const ThumbnailProperties& p) override {
        log.push_back("update " + Name(sources[thumb]));
        props[sources[thumb]] = p;
        return !failUpdate.count(sources[thumb]);
    }
    // Fails the test when called on an id that is not registered, which proves the size is only
    // asked after a successful Register.
    std::optional<Size> SourceSize(ThumbnailId thumb) override {
        log.push_back("size " + Name(sources[thumb]));
        EXPECT_TRUE(live.count(thumb)) << "source size asked of a thumbnail that is not registered";
        return windows[sources[thumb]].source;
    }
    // Erasing must remove exactly one id, so releasing a slot twice, or unregistering a failed
    // registration, fails the test.
    void Unregister(ThumbnailId thumb) override {
        log.push_back("unregister " + Name(sources[thumb]));
        EXPECT_EQ(live.erase(thumb), 1u) << "unregistered twice or never registered";
    }
    WindowId ShellWindow() override { return kShell; }
    WindowId FindTaskbar(bool primary) override { return primary ? primaryTaskbar : secondaryTaskbar; }
    // Unknown windows have no rectangle, which is how a window that no longer exists is modelled;
    // the queries below use operator[] and so read unknown windows as default entries.
    std::optional<Rect> WindowRect(WindowId hwnd) override {
        auto it = windows.find(hwnd);
        if (it == windows.end()) return std::nullopt;
        return it->second.rect;
    }
    bool IsIconic(WindowId hwnd) override { return windows[hwnd].iconic; }
    bool HasParent(WindowId hwnd) override { return windows[hwnd].parent; }
    std::optional<Rect> NormalPosition(WindowId hwnd) override { return windows[hwnd].normal; }
    Size VirtualScreenOrigin() override { return origin; }

    // Gives the short names that the expected logs use.
    static std::string Name(WindowId w) {
        if (w == kShell) return "desktop";
        if (w == kTray) return "tray";
        if (w == kTray2) return "tray2";
        return "w" + std::to_string(w);
    }

    static constexpr WindowId kShell = 1000;
    static constexpr WindowId kTray = 1001;
    static constexpr WindowId kTray2 = 1002;

    std::map<WindowId, Window> windows;
    // Windows whose Register returns 0, and windows whose Update returns false.
    std::set<WindowId> failRegister, failUpdate;
    // Handles returned by FindTaskbar; 0 models a missing taskbar.
    WindowId primaryTaskbar = kTray;
    WindowId secondaryTaskbar = kTray2;
    Size origin{0, 0};
    // Every platform call, in call order.
    std::vector<std::string> log;
    // The last properties sent for each source window.
    std::map<WindowId, ThumbnailProperties> props;
    std::map<ThumbnailId, WindowId> sources;
    // Ids registered and not yet unregistered; an empty set means nothing is left behind.
    std::set<ThumbnailId> live;
    ThumbnailId nextId = 1;
};

using Log = std::vector<std::string>;

// Two 1920 x 1080 monitors side by side; the shell window spans both.
class PreviewTest : public testing::Test {
protected:
    // Monitor 0 holds windows 1 and 2, with 2 filling it, and window 3 is on monitor 1; each
    // taskbar runs along the bottom 40 px of its monitor, which is why the work areas end at 1040.
    void SetUp() override {
        fake.windows[FakePreviewPlatform::kShell].rect = {0, 0, 3840, 1080};
        fake.windows[FakePreviewPlatform::kTray].rect = {0, 1040, 1920, 1080};
        fake.windows[FakePreviewPlatform::kTray2].rect = {1920, 1040, 3840, 1080};
        fake.windows[1].rect = {100, 50, 900, 650};
        fake.windows[2].rect = {0, 0, 1920, 1080};
        fake.windows[3].rect = {2020, 50, 2820, 650};
        monitors = {{kMon0, {0, 0, 1920, 1040}}, {kMon1, {1920, 0, 3840, 1040}}};
    }

    // As the switcher does: the window slots emptied, then the task shown.
    void Show(std::vector<WindowId> windows, int monitor, bool desktop = true) {
        // Releasing only the window slots keeps the desktop and taskbar thumbnails for the next
        // call.
        thumbs.Release(0, kPreviewWindowSlots - 1);
        PreviewRequest req;
        req.windows = std::move(windows);
        req.monitor = monitor;
        req.monitors = &monitors;
        req.desktopPreview = desktop;
        req.previewSize = previewSize;
        // curMonitor is passed by reference and updated by Show; the callback counts how often a
        // layout is computed and returns the size to lay out.
        thumbs.Show(req, curMonitor, [&] {
            ++layouts;
            return layoutSize;
        });
    }

    FakePreviewPlatform fake;
    std::vector<MonitorRects> monitors;
    PreviewThumbnails thumbs{fake};
    // -1 means no monitor has been shown yet, so the first Show builds the desktop and taskbar.
    int curMonitor = -1;
    int layouts = 0;
    // Zero until a test sets it; the tests count the layout callbacks to see when a layout is
    // computed.
    Size previewSize{0, 0};
    Size layoutSize = kPreview;
};

// Desktop and taskbar come first, then the windows in reverse list order, each registration
// followed at once by its update; window i lands in slot i, and the third window slot stays empty.
TEST_F(PreviewTest, DesktopThenTaskbarThenWindowsFromLastToFirst) {
    Show({1, 2}, 0);
    EXPECT_EQ(fake.log, (Log{"register desktop", "update desktop", "register tray", "update tray", "register w2",
                             "update w2", "register w1", "update w1"}));
    EXPECT_EQ(curMonitor, 0);
    EXPECT_EQ(layouts, 1);

    const ThumbnailProperties& desktop = fake.props[FakePreviewPlatform::kShell];
    EXPECT_EQ(desktop.flags, 0x1Bu);
    EXPECT_EQ(desktop.destination, (Rect{0, 0, 821, 462}));
    // Monitor 0's rectangle is the desktop's source unchanged, because the virtual screen origin
    // is (0, 0) here.
    EXPECT_EQ(desktop.source, kMon0);
    EXPECT_TRUE(desktop.visible);
    EXPECT_FALSE(desktop.sourceClientAreaOnly);

    const ThumbnailProperties& w1 = fake.props[1];
    EXPECT_EQ(w1.flags, 0x19u);
    // The same numbers as the first worked example in the mapping test.
    EXPECT_EQ(w1.destination, (Rect{42, 20, 385, 279}));
    EXPECT_EQ(fake.props[2].destination, (Rect{0, 0, 821, 462}));
    // The taskbar is mapped like a window, so its bottom edge at 1080 on the monitor ends at the
    // preview's bottom, 462.
    EXPECT_EQ(fake.props[FakePreviewPlatform::kTray].destination.bottom, 462);

    EXPECT_NE(thumbs.Slot(0), 0u);
    EXPECT_NE(thumbs.Slot(1), 0u);
    EXPECT_EQ(thumbs.Slot(2), 0u);
    EXPECT_NE(thumbs.Slot(kTaskbarSlot), 0u);
    EXPECT_NE(thumbs.Slot(kDesktopSlot), 0u);
}

// On the same monitor only the window slots are released, in slot order w1 then w2, and the
// desktop keeps its id; with previewSize set, no new layout is requested, and the single window
// takes slot 0.
TEST_F(PreviewTest, SecondSelectionOnTheSameMonitorRenewsOnlyTheWindows) {
    Show({1, 2}, 0);
    const ThumbnailId desktop = thumbs.Slot(kDesktopSlot);
    fake.log.clear();
    previewSize = kPreview;
    Show({2}, 0);
    EXPECT_EQ(fake.log, (Log{"unregister w1", "unregister w2", "register w2", "update w2"}));
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(thumbs.Slot(kDesktopSlot), desktop);
    EXPECT_EQ(thumbs.Slot(1), 0u);
}

// The desktop source is the monitor rectangle shifted by minus the virtual screen origin: monitor
// 1, at x 1920 to 3840, becomes 1920 + 1920 = 3840 to 5760.
TEST_F(PreviewTest, OtherMonitorUsesItsSourceRectAndTheSecondaryTaskbar) {
    fake.origin = {-1920, 0};  // the virtual screen starts left of the primary monitor
    fake.windows[FakePreviewPlatform::kShell].rect = {-1920, 0, 3840, 1080};
    Show({1}, 0);
    fake.log.clear();
    Show({3}, 1);
    // Changing monitor releases the taskbar and the desktop after the window, then rebuilds both
    // for monitor 1 with the secondary taskbar and computes a new layout.
    EXPECT_EQ(fake.log, (Log{"unregister w1", "unregister tray", "unregister desktop", "register desktop",
                             "update desktop", "register tray2", "update tray2", "register w3", "update w3"}));
    EXPECT_EQ(layouts, 2);
    EXPECT_EQ(fake.props[FakePreviewPlatform::kShell].source, (Rect{3840, 0, 5760, 1080}));
    EXPECT_EQ(fake.props[3].destination, (Rect{42, 20, 385, 279}));
}

// Monitor 2 is offered the first secondary taskbar, but that taskbar lies on monitor 1, so no
// taskbar thumbnail is made; a taskbar handle of 0 likewise leaves the slot empty.
TEST_F(PreviewTest, TaskbarOfAnotherMonitorOrNoneLeavesItsSlotEmpty) {
    monitors.push_back({{4000, 0, 5920, 1080}, {4000, 0, 5920, 1040}});
    fake.windows[FakePreviewPlatform::kShell].rect = {0, 0, 5920, 1080};
    fake.windows[4].rect = {4100, 50, 4900, 650};
    Show({4}, 2);  // the first secondary taskbar lies on monitor 1
    EXPECT_EQ(thumbs.Slot(kTaskbarSlot), 0u);
    EXPECT_NE(thumbs.Slot(kDesktopSlot), 0u);
    EXPECT_NE(thumbs.Slot(0), 0u);

    fake.primaryTaskbar = 0;
    Show({1}, 0);
    EXPECT_EQ(thumbs.Slot(kTaskbarSlot), 0u);
    EXPECT_NE(thumbs.Slot(0), 0u);
}

// Three minimized cases: window 5's source is 16 px larger than the work area each way, so it is
// drawn centred; window 6 has a parent; window 7's restored place lies left of monitor 0.
TEST_F(PreviewTest, MinimizedWindows) {
    auto& maximized = fake.windows[5];
    maximized.iconic = true;
    maximized.normal = {100, 100, 900, 700};
    maximized.source = Size{1936, 1056};
    auto& owned = fake.windows[6];
    owned.iconic = true;
    owned.parent = true;
    owned.normal = {100, 100, 900, 700};
    auto& elsewhere = fake.windows[7];
    elsewhere.iconic = true;
    elsewhere.normal = {-900, 100, -100, 700};
    elsewhere.source = Size{800, 600};

    Show({5, 6, 7}, 0);
    // The owned popup is never registered; the one off the monitor is
    // released after its size was asked.
    EXPECT_EQ(Log(fake.log.begin() + 4, fake.log.end()),
              (Log{"register w7", "size w7", "unregister w7", "register w5", "size w5", "update w5"}));
    // (-8, -8)-(1928, 1048) on the 821 x 462 preview.
    EXPECT_EQ(fake.props[5].destination, (Rect{-3, -4, 824, 449}));
    // Window 5 is first in the list and so takes slot 0; slots 1 and 2 belong to the skipped
    // windows and stay empty.
    EXPECT_NE(thumbs.Slot(0), 0u);
    EXPECT_EQ(thumbs.Slot(1), 0u);
    EXPECT_EQ(thumbs.Slot(2), 0u);
}

// A failed Register skips the update, and a failed Update releases the thumbnail at once; either
// way the slot stays 0 and later items are still built, so only w1 stays live.
TEST_F(PreviewTest, FailedCallsLeaveTheirSlotEmptyAndTheRestIsBuilt) {
    // Under a window manager without thumbnails every registration fails:
    // the size of a minimized window's thumbnail is then never asked.
    fake.windows[5].iconic = true;
    fake.windows[5].normal = {100, 100, 900, 700};
    fake.failRegister = {FakePreviewPlatform::kShell, 5};
    fake.failUpdate = {FakePreviewPlatform::kTray};
    Show({1, 5}, 0);
    EXPECT_EQ(fake.log, (Log{"register desktop", "register tray", "update tray", "unregister tray", "register w5",
                             "register w1", "update w1"}));
    EXPECT_EQ(thumbs.Slot(kDesktopSlot), 0u);
    EXPECT_EQ(thumbs.Slot(kTaskbarSlot), 0u);
    EXPECT_EQ(thumbs.Slot(1), 0u);
    EXPECT_NE(thumbs.Slot(0), 0u);
    EXPECT_EQ(fake.live.size(), 1u);
}

// Window 8 lies on monitor 1, window 9 has zero width, and 42 has no entry, so WindowRect returns
// nothing for it; none is registered, which leaves only the four desktop and taskbar calls.
TEST_F(PreviewTest, WindowsOffTheMonitorOrWithoutRectangleAreNotRegistered) {
    fake.windows[8].rect = {3000, 0, 3500, 500};  // on monitor 1
    fake.windows[9].rect = {10, 10, 10, 500};      // empty
    Show({8, 9, 42 /* gone */}, 0);
    EXPECT_EQ(fake.log.size(), 4u);  // desktop and taskbar only
}

// A 0 x 0 layout still gives the desktop a thumbnail, with an empty destination, but the window
// thumbnail is released right after it is registered, as the last log entry shows.
TEST_F(PreviewTest, EmptyPreviewGivesTheDesktopAnEmptyDestinationAndNoWindows) {
    layoutSize = {0, 0};
    Show({1}, 0);
    EXPECT_EQ(fake.props[FakePreviewPlatform::kShell].destination, (Rect{0, 0, 0, 0}));
    EXPECT_NE(thumbs.Slot(kDesktopSlot), 0u);
    EXPECT_EQ(thumbs.Slot(0), 0u);
    EXPECT_EQ(fake.log.back(), "unregister w1");
}

// Without the desktop preview, windows are tried from last to first, and trying stops after the
// first one shown. In the first call w3 fails to register and w10, on monitor 0, is skipped
// without registering. In the second call w3 is skipped for lying on monitor 1, w2 is shown and w1
// is never tried.
TEST_F(PreviewTest, WithoutDesktopPreviewOnlyTheLastWindowThatCanBeShownIs) {
    fake.failRegister = {3};
    fake.windows[10].rect = {0, 0, 800, 600};
    Show({10, 3}, 1, false);
    // No desktop or taskbar; w3 fails, w10 lies on monitor 0, nothing else.
    EXPECT_EQ(fake.log, (Log{"register w3"}));
    // A layout is computed even though no thumbnail is shown, and curMonitor still moves to 1.
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(curMonitor, 1);

    fake.log.clear();
    Show({1, 2, 3}, 0, false);
    EXPECT_EQ(fake.log, (Log{"register w2", "update w2"}));
    EXPECT_NE(thumbs.Slot(1), 0u);
    EXPECT_EQ(thumbs.Slot(0), 0u);
}

// The second Release must not call Unregister again; the fake's check on live would fail if it
// did.
TEST_F(PreviewTest, ReleaseEmptiesEverySlotOnce) {
    Show({1, 2}, 0);
    thumbs.Release(0, kPreviewSlots - 1);
    thumbs.Release(0, kPreviewSlots - 1);
    EXPECT_TRUE(fake.live.empty());
    for (int i = 0; i < kPreviewSlots; ++i) EXPECT_EQ(thumbs.Slot(i), 0u);
}

}  // namespace
}  // namespace qv
