/*
 * Tests the two geometry functions that size and place a window. ComputeWindowSize turns the
 * screen size, the size-mode flags, the monitor rectangles and the sizes of the close button,
 * title and task panel into a preview size and a window rectangle. ComputeLayout places the
 * left-column buttons, the task panel, the close, terminate and run buttons and the preview with
 * its border and title inside a client area, shaping the preview after the monitor. Screen1080 and
 * Client1000x600 build the shared inputs that each test then adjusts.
 */
#include "core/Layout.h"

#include <gtest/gtest.h>

#include "core/Options.h"

namespace qv {

// Found by argument-dependent lookup, so failures print the rectangle.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
static void PrintTo(const Size& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }

namespace {

// Builds a rectangle from an origin and a size, so At(5, 5, 38, 40) spans 5 to 43 across and 5 to
// 45 down.
Rect At(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }

// A 1920 x 1080 screen with one monitor of the same size. The close button 90 x 23, title height
// 15 and panel right edge 300 feed the margins around the preview.
WindowSizeInput Screen1080(uint32_t flags) {
    WindowSizeInput in;
    in.screenWidth = 1920;
    in.screenHeight = 1080;
    in.flags = flags;
    in.monitors = {{0, 0, 1920, 1080}};
    in.closeButton = {90, 23};
    in.titleHeight = 15;
    in.panelRight = 300;
    return in;
}

TEST(WindowSize, PreviewAreaBySizeMode) {
    struct Case {
        uint32_t sizeBits;
        int32_t ph, pw;
    } cases[] = {
        {0, 308, 547},
        {FLAG_SIZE_MEDIUM, 462, 821},
        {FLAG_SIZE_LARGE, 617, 1096},
        {FLAG_SIZE_MEDIUM | FLAG_SIZE_LARGE, 617, 1096},
    };
    // The expected heights are 2/7, 3/7 and 4/7 of 1080, rounded down. Each width is the height
    // times the monitor aspect 1920 / 1080, rounded down, so 462 gives 821. Setting both size bits
    // gives the large size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeBits);
        const WindowSizeResult r = ComputeWindowSize(Screen1080(c.sizeBits));
        EXPECT_EQ(r.previewHeight, c.ph);
        EXPECT_EQ(r.previewWidth, c.pw);
    }
}

TEST(WindowSize, WindowRectIsCentredOnPrimaryScreen) {
    // W = 300 + 2*(90/3) + 821, H = 462 + 2*((5*15)/3 + 23)
    const WindowSizeResult r = ComputeWindowSize(Screen1080(FLAG_SIZE_MEDIUM));
    EXPECT_EQ(r.width, 1181);
    EXPECT_EQ(r.height, 558);
    // The window is centred on the primary screen: x = (1920 - 1181) / 2 = 369 and y = (1080 -
    // 558) / 2 = 261.
    EXPECT_EQ(r.x, 369);
    EXPECT_EQ(r.y, 261);
}

TEST(WindowSize, DivisionsComeWhereTheyAreGrouped) {
    // 2*(92/3) = 60, not (2*92)/3 = 61; (5*16)/3 = 26, not 5*(16/3) = 25.
    WindowSizeInput in = Screen1080(FLAG_SIZE_MEDIUM);
    in.closeButton = {92, 23};
    in.titleHeight = 16;
    const WindowSizeResult r = ComputeWindowSize(in);
    EXPECT_EQ(r.width, 300 + 60 + 821);
    EXPECT_EQ(r.height, 462 + 2 * (26 + 23));
}

TEST(WindowSize, WidestMonitorAspectWidensThePreview) {
    struct Case {
        const char* name;
        Rect second;
        int32_t pw;
    } cases[] = {
        {"ultrawide", At(1920, 0, 3440, 1440), 1103},
        {"portrait", At(1920, 0, 1080, 1920), 821},
        {"no height", At(1920, 0, 1080, 0), 821},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSizeInput in = Screen1080(FLAG_SIZE_MEDIUM);
        in.monitors.push_back(c.second);
        // The widest aspect among all monitors is used, so 462 * 3440 / 1440 = 1103. A portrait
        // monitor is narrower than the primary and leaves 821, and a monitor of zero height
        // changes nothing.
        EXPECT_EQ(ComputeWindowSize(in).previewWidth, c.pw);
    }
}

TEST(WindowSize, LargerThanScreenGetsNegativePositionTruncatedTowardZero) {
    WindowSizeInput in = Screen1080(FLAG_SIZE_LARGE);
    in.screenWidth = 800;
    in.screenHeight = 600;
    // The primary screen sets the preview height, while the ultrawide second monitor sets its
    // aspect.
    in.monitors = {At(0, 0, 800, 600), At(800, 0, 3440, 1440)};
    const WindowSizeResult r = ComputeWindowSize(in);
    // PH = 342, PW = (3440*342)/1440 = 817, W = 300 + 60 + 817 = 1177.
    EXPECT_EQ(r.width, 1177);
    EXPECT_EQ(r.x, -188);  // -377 / 2 truncates toward zero
}

TEST(WindowSize, FullScreenIsThePrimaryScreenWithoutShadow) {
    for (uint32_t sizeBits : {0u, FLAG_SIZE_MEDIUM, FLAG_SIZE_LARGE}) {
        SCOPED_TRACE(sizeBits);
        // Full screen ignores the size bits, covers the primary screen from 0,0 and drops the
        // shadow even though its flag is set.
        const WindowSizeResult r =
            ComputeWindowSize(Screen1080(FLAG_FULL_SCREEN | FLAG_SHADOW | sizeBits));
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.width, 1920);
        EXPECT_EQ(r.height, 1080);
        EXPECT_FALSE(r.shadow);
    }
}

TEST(WindowSize, ShadowFollowsItsFlagOutsideFullScreen) {
    EXPECT_TRUE(ComputeWindowSize(Screen1080(FLAG_SHADOW)).shadow);
    EXPECT_FALSE(ComputeWindowSize(Screen1080(0)).shadow);
}

TEST(WindowSize, DegenerateScreenDoesNotFault) {
    WindowSizeInput in = Screen1080(0);
    in.screenWidth = 0;
    in.screenHeight = 0;
    in.monitors = {Rect{}};
    // A zero-sized screen and monitor must still run through and give a zero preview.
    const WindowSizeResult r = ComputeWindowSize(in);
    EXPECT_EQ(r.previewHeight, 0);
    EXPECT_EQ(r.previewWidth, 0);
}

// Client 1000 x 600 with the task buttons along the bottom.
LayoutInput Client1000x600(Rect monitor) {
    // The rectangles give the controls' current sizes and spacing. ComputeLayout returns new
    // positions, and some new sizes, from them.
    LayoutInput in;
    in.client = {1000, 600};
    in.menu = At(5, 5, 38, 40);
    in.settings = At(5, 460, 38, 34);   // bottom 494
    in.fullScreen = At(5, 500, 38, 34);  // top 500: a gap of 6
    in.taskPanel = {48, 7, 300, 590};
    in.close = At(500, 560, 90, 23);
    in.terminate = At(597, 560, 90, 23);
    in.run = At(694, 560, 90, 23);
    in.title = At(330, 20, 640, 15);
    in.monitor = monitor;
    return in;
}

TEST(Layout, LandscapeMonitor) {
    const LayoutResult r = ComputeLayout(Client1000x600(At(0, 0, 1920, 1080)));
    EXPECT_EQ(r.previewSize, (Size{640, 360}));
    // AW = 1000 - 2*(90/3) - 300 = 640 and AH = 600 - 2*((4*15)/3) - 2*23 = 514. A landscape
    // monitor makes the width AW and the height 640 * 1080 / 1920 = 360. The preview starts 30
    // right of the panel and is centred vertically at (600 - 360) / 2 = 120.
    EXPECT_EQ(r.preview, (Rect{330, 120, 970, 480}));
    EXPECT_EQ(r.border, (Rect{328, 118, 972, 482}));
    // The border lies 2 pixels outside the preview. The title ends 5 above the border, half of g =
    // (2*15)/3 = 10.
    EXPECT_EQ(r.title, (Rect{328, 98, 972, 113}));
    // The three buttons keep their sizes and spacing and sit g = 10 below the border. They are
    // centred on the preview: 508 + 284 / 2 = 650 = (330 + 970) / 2.
    EXPECT_EQ(r.close, At(508, 492, 90, 23));
    EXPECT_EQ(r.terminate, At(605, 492, 90, 23));
    EXPECT_EQ(r.run, At(702, 492, 90, 23));
}

TEST(Layout, LeftColumn) {
    const LayoutResult r = ComputeLayout(Client1000x600(At(0, 0, 1920, 1080)));
    // bh = (9*38)/10 = 34
    EXPECT_EQ(r.menu, At(5, 5, 38, 34));
    // Full screen ends at 595, 5 above the client bottom, with the computed height of 34.
    EXPECT_EQ(r.fullScreen, (Rect{5, 561, 43, 595}));
    EXPECT_EQ(r.settings, (Rect{5, 521, 43, 555}));  // the gap of 6 is kept
    // The task panel keeps its left and right edges and is stretched to the full client height.
    EXPECT_EQ(r.taskPanel, (Rect{48, 0, 300, 600}));
}

TEST(Layout, MonitorShapes) {
    struct Case {
        const char* name;
        Rect monitor;
        Rect preview;
    } cases[] = {
        {"portrait", At(1920, 0, 1080, 1920), {505, 43, 794, 557}},
        // 640 x 514 is exactly the free area: either branch gives AW x AH.
        {"equal aspect", At(0, 0, 640, 514), {330, 43, 970, 557}},
        {"negative origin", At(-1920, -200, 1920, 1080), {330, 120, 970, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutResult r = ComputeLayout(Client1000x600(c.monitor));
        // A portrait monitor gives height AH = 514 and width 514 * 1080 / 1920 = 289. The preview
        // is centred in the free width, so left = 330 + (640 - 289) / 2 = 505. A monitor's origin
        // does not matter, only its shape.
        EXPECT_EQ(r.preview, c.preview);
        EXPECT_EQ(r.previewSize, (Size{c.preview.Width(), c.preview.Height()}));
    }
}

TEST(Layout, DivisionsComeWhereTheyAreGrouped) {
    // AW = 1000 - 2*(92/3) - 300 = 640; AH = 600 - 2*((4*16)/3) - 2*23 = 512.
    LayoutInput in = Client1000x600(At(0, 0, 1920, 1080));
    in.close = At(500, 560, 92, 23);
    in.title = At(330, 20, 640, 16);
    EXPECT_EQ(ComputeLayout(in).previewSize.cx, 640);  // landscape: pw = AW

    in.monitor = At(0, 0, 1080, 1920);
    const LayoutResult r = ComputeLayout(in);
    // 512 * 1080 / 1920 = 288.
    EXPECT_EQ(r.previewSize, (Size{288, 512}));  // portrait: ph = AH
    // g = (2*16)/3 = 10
    EXPECT_EQ(r.title.bottom, r.border.top - 5);
    EXPECT_EQ(r.close.top, r.border.bottom + 10);
}

TEST(Layout, BorderUsesEachAxisScale) {
    LayoutInput in = Client1000x600(At(0, 0, 1920, 1080));
    in.scaleX2 = 3;
    in.scaleY2 = 4;
    const LayoutResult r = ComputeLayout(in);
    // scaleX2 of 3 puts the border 3 pixels out on the left and right, and scaleY2 of 4 puts it 4
    // out on top and bottom. With the inputs left as built, both margins are 2.
    EXPECT_EQ(r.border, (Rect{327, 116, 973, 484}));
}

TEST(Layout, NoRoomGivesAnEmptyPreviewAndTheLayoutGoesOn) {
    struct Case {
        const char* name;
        int32_t panelRight;
        Rect monitor;
    } cases[] = {
        {"panel fills the client", 940, At(0, 0, 1920, 1080)},
        {"panel beyond the client", 1200, At(0, 0, 1920, 1080)},
        {"monitor of no width", 300, At(0, 0, 0, 1080)},
        {"monitor of no height", 300, At(0, 0, 1920, 0)},
        {"monitor of no width, panel beyond", 1200, At(0, 0, 0, 1080)},
        {"monitor of no size", 300, Rect{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutInput in = Client1000x600(c.monitor);
        in.taskPanel.right = c.panelRight;
        const LayoutResult r = ComputeLayout(in);
        // Whether the free width is zero or negative or the monitor has no width or height, the
        // preview collapses to zero size at the vertical centre, 600 / 2 = 300. The border still
        // wraps it 2 pixels on each side, giving 4 x 4.
        EXPECT_EQ(r.previewSize, (Size{0, 0}));
        EXPECT_EQ(r.preview.Width(), 0);
        EXPECT_EQ(r.preview.Height(), 0);
        EXPECT_EQ(r.preview.top, 300);
        EXPECT_EQ(r.border.Width(), 4);
        EXPECT_EQ(r.border.Height(), 4);
    }
}

TEST(Layout, AbsurdRectanglesDoNotOverflow) {
    LayoutInput in = Client1000x600(At(0, 0, 1920, 1080));
    in.client = {INT32_MAX, INT32_MAX};
    in.menu = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    in.monitor = {INT32_MIN, 0, INT32_MAX, 1};
    ComputeLayout(in);  // only must not trip the sanitizers

    // The window-size input gets a negative screen height and a monitor whose right - left and
    // bottom - top do not fit in 32 bits.
    WindowSizeInput w = Screen1080(FLAG_SIZE_LARGE);
    w.screenWidth = INT32_MAX;
    w.screenHeight = INT32_MIN;
    w.monitors = {{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}};
    ComputeWindowSize(w);
}

}  // namespace
}  // namespace qv
