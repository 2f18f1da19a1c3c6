// Pixels of the translucent backdrop behind the switcher, written straight
// into a device-independent bitmap's memory.
#pragma once

#include <cstdint>

#include "core/Geometry.h"

namespace qv {

enum PixelFormat : int {
    PIXELS_BGRA32 = 0,  // blue, green, red, alpha; rows of 4 x width bytes
    PIXELS_BGR24 = 1,   // blue, green, red; rows padded to a multiple of 4 bytes
};

// Bytes per row of a bitmap of this width and format; 0 for an unknown one.
int32_t RowStride(int32_t width, int format);

// Memory of a bottom-up bitmap: image row 0 (the top) is the last row.
struct PixelBuffer {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int format = PIXELS_BGRA32;
};

// Fills the part of rc (image coordinates, top row 0; null for the whole
// bitmap) that lies inside the bitmap. colour is 0xAABBGGRR: a COLORREF
// with the alpha in its top byte, which the 24-bit format ignores.
void FillArea(const PixelBuffer& buf, uint32_t colour, const Rect* rc);

// The fill colour of a translucent area: each channel of the COLORREF
// premultiplied by alpha (0-255, truncating), alpha in the top byte.
uint32_t PremultipliedColour(uint32_t colorref, int alpha);

constexpr int32_t kBackdropFrame = 2;

// The backdrop: colorref at opacity alpha everywhere, then an opaque frame
// of kBackdropFrame pixels (top, bottom, left, right).
void PaintBackdrop(const PixelBuffer& buf, uint32_t colorref, int alpha);

}  // namespace qv
