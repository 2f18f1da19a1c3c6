#include "core/Scale.h"

namespace qv {

int32_t ScaleLength(int32_t n, int32_t dpi) {
    if (dpi <= 96) return n;
    const int64_t product = int64_t{n} * dpi;
    return static_cast<int32_t>((product + (product >= 0 ? 48 : -48)) / 96);
}

}  // namespace qv
