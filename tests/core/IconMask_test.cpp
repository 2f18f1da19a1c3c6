#include "core/IconMask.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

TEST(IconMaskTest, OwnAlphaIsAnyNonZeroAlphaByte) {
    const std::vector<uint32_t> none = {0x00FFFFFF, 0x00000000, 0x00123456};
    const std::vector<uint32_t> one = {0x00FFFFFF, 0x01000000, 0x00123456};
    EXPECT_FALSE(HasOwnAlpha(none.data(), none.size()));
    EXPECT_TRUE(HasOwnAlpha(one.data(), one.size()));
    // The last pixel counts too.
    EXPECT_TRUE(HasOwnAlpha(one.data() + 1, 1));
    EXPECT_FALSE(HasOwnAlpha(nullptr, 3));
}

TEST(IconMaskTest, MaskFitsOnlyItsOwnWidthAndOneOrTwoHeights) {
    struct Case {
        int maskW, maskH, cx, cy;
        bool fits;
    };
    const Case cases[] = {
        {32, 32, 32, 32, true},  // colour icon
        {32, 64, 32, 32, true},  // monochrome icon
        {16, 32, 32, 32, false},  // drawn larger than the mask
        {32, 32, 16, 16, false},  // drawn smaller
        {32, 48, 32, 32, false},  // neither height
        {32, 16, 32, 32, false},
        {32, 64, 32, 64, true},  // a tall image whose mask is its own height
        {0, 0, 0, 0, false},
        {-4, -8, -4, -4, false},
        {8, -2, 8, 0x7FFFFFFF, false},  // 2 * cy does not wrap to the mask height
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskFits(c.maskW, c.maskH, c.cx, c.cy), c.fits)
            << c.maskW << "x" << c.maskH << " for " << c.cx << "x" << c.cy;
    }
}

TEST(IconMaskTest, MonochromeMaskReplacesEveryPixelByTheTable) {
    // Four pixels in a row, one per combination of XOR and AND bit. In the
    // bottom-up buffer the XOR half comes first.
    std::vector<uint32_t> pixels = {0x00FFFFFF, 0x00FFFFFF, 0x12345678, 0x00FFFFFF};
    const std::vector<uint32_t> mask = {
        0, 0, 0x00FFFFFF, 0x00FFFFFF,  // XOR: 0 0 1 1
        0, 0x00FFFFFF, 0, 0x00FFFFFF,  // AND: 0 1 0 1
    };
    ASSERT_TRUE(ApplyMaskValues(pixels.data(), 4, 1, mask.data(), 4, 2));
    const std::vector<uint32_t> expected = {PIXEL_OPAQUE_BLACK, PIXEL_TRANSPARENT,
                                            PIXEL_OPAQUE_WHITE, PIXEL_OPAQUE_BLACK};
    EXPECT_EQ(pixels, expected);
}

TEST(IconMaskTest, ColourMaskDropsMaskedPixelsAndMakesTheRestOpaque) {
    // 2 x 2, any non-zero mask value counts as set.
    std::vector<uint32_t> pixels = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    const std::vector<uint32_t> mask = {0, 0x00FFFFFF, 1, 0};
    ASSERT_TRUE(ApplyMaskValues(pixels.data(), 2, 2, mask.data(), 2, 2));
    const std::vector<uint32_t> expected = {0xFFFF0000, PIXEL_TRANSPARENT, PIXEL_TRANSPARENT,
                                            0xFFFFFFFF};
    EXPECT_EQ(pixels, expected);
}

TEST(IconMaskTest, UnfitMaskOrNullLeavesThePixelsUntouched) {
    const std::vector<uint32_t> original = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    std::vector<uint32_t> pixels = original;
    const std::vector<uint32_t> mask(12, 0);
    EXPECT_FALSE(ApplyMaskValues(pixels.data(), 2, 2, mask.data(), 2, 3));
    EXPECT_FALSE(ApplyMaskValues(pixels.data(), 2, 2, mask.data(), 4, 2));
    EXPECT_FALSE(ApplyMaskValues(pixels.data(), 2, 2, nullptr, 2, 2));
    EXPECT_FALSE(ApplyMaskValues(nullptr, 2, 2, mask.data(), 2, 2));
    EXPECT_EQ(pixels, original);
}

}  // namespace
}  // namespace qv
