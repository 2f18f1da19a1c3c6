/*
 * Checks the backdrop painter and the area filler on in-memory bitmaps stored bottom-up, with rows
 * padded to RowStride. Bitmap owns the bytes and prefills them with 0xEE so unwritten bytes stand
 * out. At maps image coordinates to memory, and Count tallies pixels by their four bytes. The
 * tests then read back the frame, the inside, the clipping and the padding.
 */
#include "core/Backdrop.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace qv {
namespace {

struct Bitmap {
    Bitmap(int32_t w, int32_t h, int format = PIXELS_BGRA32)
        : memory(static_cast<size_t>(RowStride(w, format)) * h, 0xEE), buf{memory.data(), w, h, format} {}
    // The bytes of image pixel (x, y), row 0 at the top.
    const uint8_t* At(int32_t x, int32_t y) const {
        const int bytes = buf.format == PIXELS_BGRA32 ? 4 : 3;
        // Image row y is memory row height - 1 - y, so y = 0 reads the last stored row; any format
        // other than BGRA32 is taken as 3 bytes a pixel.
        return memory.data() + static_cast<size_t>(buf.height - 1 - y) * RowStride(buf.width, buf.format) + x * bytes;
    }
    std::map<std::array<uint8_t, 4>, int> Count() const {
        std::map<std::array<uint8_t, 4>, int> counts;
        for (int32_t y = 0; y < buf.height; ++y)
            for (int32_t x = 0; x < buf.width; ++x) {
                const uint8_t* p = At(x, y);
                ++counts[{p[0], p[1], p[2], p[3]}];
            }
        return counts;
    }
    std::vector<uint8_t> memory;
    PixelBuffer buf;
};

using Bgra = std::array<uint8_t, 4>;

TEST(Backdrop, FullHdBackdropHasItsTranslucentInsideAndOpaqueFrame) {
    Bitmap bmp(1920, 1080);
    PaintBackdrop(bmp.buf, 0x000000, 232);
    const auto counts = bmp.Count();
    EXPECT_EQ(counts.size(), 2u);
    // 1920 x 1080 is 2073600 pixels and the inside is (1920 - 4) x (1080 - 4) = 2061616, which
    // leaves 11984 for a frame two pixels thick on every side; the checks below probe its edge at
    // columns 1/2 and 1917/1918.
    EXPECT_EQ(counts.at(Bgra{0, 0, 0, 232}), 2061616);
    EXPECT_EQ(counts.at(Bgra{0, 0, 0, 255}), 11984);
    EXPECT_EQ(bmp.At(1, 500)[3], 255);
    EXPECT_EQ(bmp.At(2, 2)[3], 232);
    EXPECT_EQ(bmp.At(1917, 1077)[3], 232);
    EXPECT_EQ(bmp.At(1918, 1077)[3], 255);
}

TEST(Backdrop, ColourIsPremultipliedAndTheFrameKeepsItWhole) {
    EXPECT_EQ(PremultipliedColour(0x00FF8040, 232), 0xE8E8743Au);  // blue 255*232/255, green 128*232/255, red 64*232/255
    Bitmap bmp(10, 10);
    PaintBackdrop(bmp.buf, 0x00FF8040, 128);
    // Inside, each channel is scaled by 128/255: blue 255 to 128, green 128 to 64, red 64 to 32;
    // column 0 lies in the frame and keeps the unscaled colour with alpha 255.
    EXPECT_EQ((Bgra{bmp.At(5, 5)[0], bmp.At(5, 5)[1], bmp.At(5, 5)[2], bmp.At(5, 5)[3]}), (Bgra{128, 64, 32, 128}));
    EXPECT_EQ((Bgra{bmp.At(0, 5)[0], bmp.At(0, 5)[1], bmp.At(0, 5)[2], bmp.At(0, 5)[3]}), (Bgra{255, 128, 64, 255}));
}

// Two frame pixels on each side cover four pixels, so a side of 4 or less leaves an inside of zero
// or negative size, e.g. 100 x 4 gives 96 x 0.
TEST(Backdrop, FourPixelsOrLessLeaveNoTranslucentPixel) {
    for (auto [w, h] : {std::pair{100, 4}, std::pair{4, 100}, std::pair{3, 3}, std::pair{1, 1}}) {
        Bitmap bmp(w, h);
        PaintBackdrop(bmp.buf, 0, 232);
        const auto counts = bmp.Count();
        EXPECT_EQ(counts.size(), 1u) << w << " x " << h;
        EXPECT_EQ(counts.begin()->first[3], 255) << w << " x " << h;
    }
}

TEST(Backdrop, FillAreaClipsToTheBitmapAndWritesRowsBottomUp) {
    Bitmap bmp(8, 6);
    const Rect partly{-3, -2, 2, 1};
    // Left -3, top -2, right 2 and bottom 1 clip to columns 0..1 of row 0, which is two pixels;
    // the colour's top byte lands fourth, as alpha.
    FillArea(bmp.buf, 0x11223344, &partly);
    EXPECT_EQ(bmp.Count().at(Bgra{0x22, 0x33, 0x44, 0x11}), 2);
    // The top image row is the last row of memory.
    EXPECT_EQ(bmp.memory[5 * 32 + 0], 0x22);
    EXPECT_EQ(bmp.memory[5 * 32 + 3], 0x11);

    Bitmap untouched(8, 6);
    for (const Rect& outside : {Rect{8, 0, 20, 6}, Rect{0, 6, 8, 9}, Rect{-5, 0, 0, 6}, Rect{3, 3, 3, 5}})
        FillArea(untouched.buf, 0xFFFFFFFF, &outside);
    EXPECT_EQ(untouched.Count().size(), 1u);
}

TEST(Backdrop, TwentyFourBitRowsArePaddedAndCarryNoAlpha) {
    Bitmap bmp(3, 2, PIXELS_BGR24);  // 9 bytes of pixels in a 12-byte row
    ASSERT_EQ(bmp.memory.size(), 24u);
    FillArea(bmp.buf, 0xFF010203, nullptr);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(bmp.memory[row * 12 + x * 3 + 0], 0x01);  // blue
            EXPECT_EQ(bmp.memory[row * 12 + x * 3 + 1], 0x02);
            EXPECT_EQ(bmp.memory[row * 12 + x * 3 + 2], 0x03);  // red
        }
        for (int pad = 9; pad < 12; ++pad) EXPECT_EQ(bmp.memory[row * 12 + pad], 0xEE);
    }
    // Format 7 is neither known layout, so FillArea writes nothing, and the blue byte from the
    // fill above stays.
    PixelBuffer unknown{bmp.memory.data(), 3, 2, 7};
    FillArea(unknown, 0, nullptr);
    EXPECT_EQ(bmp.memory[0], 0x01);
}

}  // namespace
}  // namespace qv
