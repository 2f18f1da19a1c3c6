#include "core/IconMask.h"

namespace qv {

bool HasOwnAlpha(const uint32_t* pixels, size_t count) {
    if (!pixels) return false;
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i] & PIXEL_ALPHA_MASK) return true;
    }
    return false;
}

bool MaskFits(int maskWidth, int maskHeight, int cx, int cy) {
    if (cx <= 0 || cy <= 0 || maskWidth != cx) return false;
    // Compared in 64 bits: 2 * cy must not wrap for a huge cy.
    return maskHeight == cy || static_cast<int64_t>(maskHeight) == 2 * static_cast<int64_t>(cy);
}

namespace {

// Output of a monochrome icon for its XOR and AND bits. The inverting case
// (both set) has no alpha equivalent; opaque black is what it looks like on
// the light backgrounds icons usually sit on.
uint32_t MonochromePixel(bool xorBit, bool andBit) {
    if (!xorBit) return andBit ? PIXEL_TRANSPARENT : PIXEL_OPAQUE_BLACK;
    return andBit ? PIXEL_OPAQUE_BLACK : PIXEL_OPAQUE_WHITE;
}

}  // namespace

bool ApplyMaskValues(uint32_t* pixels, int cx, int cy, const uint32_t* mask, int maskWidth,
                     int maskHeight) {
    if (!pixels || !mask || !MaskFits(maskWidth, maskHeight, cx, cy)) return false;
    const size_t count = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    if (maskHeight != cy) {
        const uint32_t* xorHalf = mask;
        const uint32_t* andHalf = mask + count;
        for (size_t i = 0; i < count; ++i) {
            pixels[i] = MonochromePixel(xorHalf[i] != 0, andHalf[i] != 0);
        }
        return true;
    }
    for (size_t i = 0; i < count; ++i) {
        pixels[i] = mask[i] ? PIXEL_TRANSPARENT : (pixels[i] | PIXEL_ALPHA_MASK);
    }
    return true;
}

}  // namespace qv
