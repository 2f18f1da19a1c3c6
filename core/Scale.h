// Lengths are designed at 96 DPI and grown for denser screens.
#pragma once

#include <cstdint>

namespace qv {

// n at 96 DPI or less; above, n * dpi / 96 rounded to the nearest (halves
// away from zero), as the system's MulDiv rounds.
int32_t ScaleLength(int32_t n, int32_t dpi);

// The icon sizes of the switcher's buttons at a DPI: 24 px (big, the left
// column) and 16 px (small, the task buttons) at 96 DPI, scaled and rounded
// to a multiple of 8 (halves up) so that each names an image the icons hold
// (16, 24, 32, 40, 48, 64): big in 16-64 with 56 taken up to 64, small in
// 16-48.
int32_t BigButtonIconSize(int32_t dpi);
int32_t SmallButtonIconSize(int32_t dpi);

}  // namespace qv
