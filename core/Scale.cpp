/*
 * Scales 96-DPI lengths to a DPI and picks button icon sizes from the image sizes the icons hold.
 */
#include "core/Scale.h"

namespace qv {

int32_t ScaleLength(int32_t n, int32_t dpi) {
    if (dpi <= 96) return n;
    const int64_t product = int64_t{n} * dpi;
    // Example: 24 at 144 DPI gives (3456 + 48) / 96 = 36, which Round8 makes (36 + 4) / 8 * 8 =
    // 40.
    return static_cast<int32_t>((product + (product >= 0 ? 48 : -48)) / 96);
}

namespace {
int32_t Round8(int32_t n) { return (n + 4) / 8 * 8; }
}  // namespace

int32_t BigButtonIconSize(int32_t dpi) {
    const int32_t size = Round8(ScaleLength(24, dpi));
    if (size <= 16) return 16;
    if (size >= 64 || size == 56) return 64;
    return size;
}

int32_t SmallButtonIconSize(int32_t dpi) {
    const int32_t size = Round8(ScaleLength(16, dpi));
    if (size <= 16) return 16;
    if (size >= 48) return 48;
    return size;
}

}  // namespace qv
