/*
 * Writes the backdrop's pixel bytes straight into bitmap memory. RowStride gives each format's row
 * layout, and FillArea clips a rectangle to the bitmap and fills it through the bottom-up row
 * order. PaintBackdrop fills everything with the premultiplied colour, then draws the opaque frame
 * over it with four more fills.
 */
#include "core/Backdrop.h"

#include <algorithm>

namespace qv {

int32_t RowStride(int32_t width, int format) {
    if (width <= 0) return 0;
    switch (format) {
    case PIXELS_BGRA32:
        return width * 4;
    case PIXELS_BGR24:
        // Rows pad to a multiple of 4 bytes: width 5 needs 15 bytes, and (15 + 3) / 4 * 4 gives
        // 16.
        return (width * 3 + 3) / 4 * 4;
    default:
        return 0;
    }
}

void FillArea(const PixelBuffer& buf, uint32_t colour, const Rect* rc) {
    if (!buf.bits || buf.width <= 0 || buf.height <= 0) return;
    const Rect whole{0, 0, buf.width, buf.height};
    const Rect area = rc ? *rc : whole;
    // A rectangle wholly outside the bitmap clips to left >= right or top >= bottom and fills
    // nothing.
    const int32_t left = std::max(area.left, 0);
    const int32_t top = std::max(area.top, 0);
    const int32_t right = std::min(area.right, buf.width);
    const int32_t bottom = std::min(area.bottom, buf.height);
    if (left >= right || top >= bottom) return;

    const uint8_t red = colour & 0xFF;
    const uint8_t green = (colour >> 8) & 0xFF;
    const uint8_t blue = (colour >> 16) & 0xFF;
    const uint8_t alpha = (colour >> 24) & 0xFF;
    const int32_t stride = RowStride(buf.width, buf.format);
    const int32_t bytes = buf.format == PIXELS_BGRA32 ? 4 : buf.format == PIXELS_BGR24 ? 3 : 0;
    if (bytes == 0) return;
    for (int32_t y = top; y < bottom; ++y) {
        // Memory is bottom-up: with height 500, image row 0 is memory row 499.
        uint8_t* p = buf.bits + static_cast<size_t>(buf.height - 1 - y) * stride + static_cast<size_t>(left) * bytes;
        for (int32_t x = left; x < right; ++x, p += bytes) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            if (bytes == 4) p[3] = alpha;
        }
    }
}

uint32_t PremultipliedColour(uint32_t colorref, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    const uint32_t a = static_cast<uint32_t>(alpha);
    // Truncating division: red 200 at alpha 128 gives 25600 / 255 = 100.
    const uint32_t r = (colorref & 0xFF) * a / 255;
    const uint32_t g = ((colorref >> 8) & 0xFF) * a / 255;
    const uint32_t b = ((colorref >> 16) & 0xFF) * a / 255;
    return (a << 24) | (b << 16) | (g << 8) | r;
}

void PaintBackdrop(const PixelBuffer& buf, uint32_t colorref, int alpha) {
    FillArea(buf, PremultipliedColour(colorref, alpha), nullptr);
    // The frame keeps the colour's channels and forces alpha to 255, so it stays fully opaque over
    // the translucent fill.
    const uint32_t opaque = (colorref & 0xFFFFFF) | 0xFF000000u;
    const int32_t cx = buf.width;
    const int32_t cy = buf.height;
    const int32_t f = kBackdropFrame;
    // The side strips run from f to cy - f, so they do not paint over the top and bottom strips.
    const Rect frame[] = {
        {0, 0, cx, f},
        {0, cy - f, cx, cy},
        {0, f, f, cy - f},
        {cx - f, f, cx, cy - f},
    };
    for (const Rect& r : frame) FillArea(buf, opaque, &r);
}

}  // namespace qv
