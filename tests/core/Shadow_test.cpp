/*
 * Tests the shadow helpers. ProfileFactor interpolates linearly between the points of a profile.
 * ShadowRect turns a window rectangle into the shadow's rectangle. PaintShadow fills a BGRA buffer
 * of exactly that size, filled beforehand with 0xEE so that untouched bytes would show.
 */
#include "core/Shadow.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

TEST(ShadowProfile, InterpolatesBetweenItsPointsAndClampsAtTheEnds) {
    const ShadowProfile straight{{0.0, 1.0}, {0.5, 0.5}, {1.0, 0.0}};
    struct Case {
        double position, factor;
    } cases[] = {{-1.0, 1.0}, {0.0, 1.0}, {0.25, 0.75}, {0.5, 0.5}, {0.9, 0.1}, {1.0, 0.0}, {3.0, 0.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ProfileFactor(straight, c.position), c.factor) << c.position;
    // An empty profile gives 0 at any position.
    EXPECT_DOUBLE_EQ(ProfileFactor({}, 0.5), 0.0);
    // Uneven spacing: 0.1 is halfway from 0.0 to 0.2, so the result is halfway from 1.0 to 0.2,
    // which is 0.6.
    EXPECT_DOUBLE_EQ(ProfileFactor({{0.0, 1.0}, {0.2, 0.2}, {1.0, 0.0}}, 0.1), 0.6);
}

TEST(ShadowRect, GrowsTheWindowByTheExtentAndMovesItByTheOffset) {
    ShadowSettings s;
    // Default settings grow each side by 10 with no offset.
    EXPECT_EQ(ShadowRect({100, 50, 400, 250}, s), (Rect{90, 40, 410, 260}));
    s.extent = 13;
    s.offset = {2, 3};
    // Each side grows by 13 and then the whole rectangle moves by (2, 3): left 100-13+2=89, top
    // 50-13+3=40, right 400+13+2=415, bottom 250+13+3=266.
    EXPECT_EQ(ShadowRect({100, 50, 400, 250}, s), (Rect{89, 40, 415, 266}));
}

TEST(ShadowPixels, FadeStraightFromTheWindowsEdgeAndLeaveTheWindowClear) {
    ShadowSettings s;
    s.colour = 0xFFFFFF;  // the dark theme's white
    const Size window{40, 30};
    const Rect rc = ShadowRect({0, 0, window.cx, window.cy}, s);
    std::vector<uint8_t> memory(static_cast<size_t>(rc.Width()) * rc.Height() * 4, 0xEE);
    const PixelBuffer buf{memory.data(), rc.Width(), rc.Height(), PIXELS_BGRA32};
    PaintShadow(buf, window, s);
    // Rows are stored bottom-up, hence Height-1-y. Byte 3 of each pixel is alpha and byte 0 is
    // blue.
    auto alpha = [&](int x, int y) { return memory[(static_cast<size_t>(rc.Height() - 1 - y) * rc.Width() + x) * 4 + 3]; };
    auto blue = [&](int x, int y) { return memory[(static_cast<size_t>(rc.Height() - 1 - y) * rc.Width() + x) * 4]; };

    // Left band, mid-height: 128 x (1 - (d + 0.5) / 10) for the pixel d from the window.
    const int y = rc.Height() / 2;
    // Column 9 touches the window, which starts at column 10. At d=0 alpha is 128*0.95=121.6 and
    // at d=9 it is 6.4; the 0.51 tolerance absorbs rounding to a byte.
    for (int d = 0; d < 10; ++d) EXPECT_NEAR(alpha(9 - d, y), 128.0 * (1.0 - (d + 0.5) / 10.0), 0.51) << d;
    EXPECT_EQ(blue(9, y), alpha(9, y)) << "white premultiplied by its alpha";
    // Nothing where the window lies, and all four sides alike.
    EXPECT_EQ(alpha(10, 10), 0);
    EXPECT_EQ(alpha(10 + window.cx - 1, 10 + window.cy - 1), 0);
    // Column Width-10 and row Height-10 are the first pixels past the window's right and bottom
    // edges.
    EXPECT_EQ(alpha(9, y), alpha(rc.Width() - 10, y));
    EXPECT_EQ(alpha(rc.Width() / 2, 9), alpha(rc.Width() / 2, rc.Height() - 10));
    EXPECT_EQ(alpha(9, y), alpha(rc.Width() / 2, 9));
    // Corners fade with the distance from the window's corner.
    EXPECT_GT(alpha(9, 9), alpha(5, 5));
    EXPECT_EQ(alpha(0, 0), 0);
}

TEST(ShadowPixels, NoStrengthDrawsNothing) {
    ShadowSettings none;
    none.transparency = 0;
    const Rect rc = ShadowRect({0, 0, 8, 8}, none);
    std::vector<uint8_t> memory(static_cast<size_t>(rc.Width()) * rc.Height() * 4, 0xEE);
    PaintShadow({memory.data(), rc.Width(), rc.Height(), PIXELS_BGRA32}, {8, 8}, none);
    // Zero transparency overwrites every 0xEE byte with 0, so the whole buffer is cleared rather
    // than left untouched.
    for (uint8_t b : memory) ASSERT_EQ(b, 0);
}

}  // namespace
}  // namespace qv
