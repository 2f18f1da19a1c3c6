// How an icon's masks turn a rendered 32-bit image into one with per-pixel
// alpha. Pixels are 0xAARRGGBB values; mask values are the mask bitmap read
// back as a bottom-up 32-bit DIB, where any non-zero value is a set bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

constexpr uint32_t PIXEL_TRANSPARENT = 0x00000000;
constexpr uint32_t PIXEL_OPAQUE_BLACK = 0xFF000000;
constexpr uint32_t PIXEL_OPAQUE_WHITE = 0xFFFFFFFF;
constexpr uint32_t PIXEL_ALPHA_MASK = 0xFF000000;

// True when any pixel has a non-zero alpha byte: the icon was drawn with an
// alpha channel of its own and its masks must not be applied.
bool HasOwnAlpha(const uint32_t* pixels, size_t count);

// Whether a mask of maskWidth x maskHeight belongs to an image of cx x cy:
// a colour icon's AND mask (cy rows) or a monochrome icon's AND and XOR
// halves stacked (2 cy rows).
bool MaskFits(int maskWidth, int maskHeight, int cx, int cy);

// Applies a mask of maskWidth x maskHeight values to the cx x cy pixels.
// A 2 cy mask holds, in bottom-up memory order, the XOR half first and then
// the AND half; each output pixel becomes opaque black, transparent or opaque
// white by the monochrome icon rules, the screen-inverting case giving opaque
// black. A cy mask makes a pixel transparent under a set bit and opaque with
// its colour kept elsewhere. Returns false, touching nothing, when the mask
// does not fit or a pointer is null.
bool ApplyMaskValues(uint32_t* pixels, int cx, int cy, const uint32_t* mask, int maskWidth,
                     int maskHeight);

}  // namespace qv
