/*
 * Checks the DPI helpers with table-driven cases: ScaleLength scales a length by dpi / 96 and
 * rounds it, and the two icon-size functions map a DPI to a big and a small button icon size.
 */
#include "core/Scale.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Lengths at or below 96 dpi come back unchanged; above it, 10 * 120 / 96 = 12.5 becomes 13 and
// -10 becomes -13, so halves round away from zero.
TEST(ScaleLength, KeepsLengthsAtOrBelow96AndRoundsAbove) {
    struct Case {
        int32_t n, dpi, expected;
    } cases[] = {
        {10, 96, 10}, {10, 72, 10}, {2, 48, 2},      // never shrunk
        {10, 120, 13}, {10, 144, 15}, {10, 192, 20},  // 12.5 rounds up
        {23, 120, 29}, {2, 120, 3}, {-10, 120, -13},  // halves away from zero
        {0, 192, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleLength(c.n, c.dpi), c.expected) << c.n << " at " << c.dpi;
}

// The second group gives each DPI where a size steps up, paired with the DPI just below it; big
// icons reach 64 at 206 dpi, small ones reach 48 at 261, and neither grows further, as the 960 dpi
// case shows.
TEST(ButtonIconSize, FollowsTheDpiTableAndItsSteps) {
    struct Case {
        int32_t dpi, big, small;
    } cases[] = {
        {72, 24, 16},  {96, 24, 16},  {120, 32, 24}, {144, 40, 24}, {168, 40, 32},
        {192, 48, 32}, {216, 64, 40}, {240, 64, 40}, {288, 64, 48}, {960, 64, 48},
        // Where each size steps up: 56 is taken up to 64.
        {109, 24, 16}, {110, 32, 16}, {116, 32, 16}, {117, 32, 24}, {141, 32, 24}, {142, 40, 24},
        {164, 40, 24}, {165, 40, 32}, {173, 40, 32}, {174, 48, 32}, {205, 48, 32}, {206, 64, 32},
        {212, 64, 32}, {213, 64, 40}, {260, 64, 40}, {261, 64, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigButtonIconSize(c.dpi), c.big) << c.dpi << " dpi";
        EXPECT_EQ(SmallButtonIconSize(c.dpi), c.small) << c.dpi << " dpi";
    }
}

}  // namespace
}  // namespace qv
