#include "core/Scale.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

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

}  // namespace
}  // namespace qv
