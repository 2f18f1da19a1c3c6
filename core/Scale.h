// Lengths are designed at 96 DPI and grown for denser screens.
#pragma once

#include <cstdint>

namespace qv {

// n at 96 DPI or less; above, n * dpi / 96 rounded to the nearest (halves
// away from zero), as the system's MulDiv rounds.
int32_t ScaleLength(int32_t n, int32_t dpi);

}  // namespace qv
