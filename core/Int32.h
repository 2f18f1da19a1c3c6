// Signed 32-bit arithmetic as the geometry was first computed in 32-bit
// registers: sums and products wrap, divisions truncate toward zero. Absurd
// rectangles from other programs give absurd pixels, never undefined
// behaviour.
#pragma once

#include <cstdint>

namespace qv {

inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
inline int32_t Add(int32_t a, int32_t b) { return Wrap(int64_t{a} + b); }
inline int32_t Sub(int32_t a, int32_t b) { return Wrap(int64_t{a} - b); }
inline int32_t Mul(int32_t a, int32_t b) { return Wrap(int64_t{a} * b); }

// A zero divisor comes only from a degenerate monitor or screen of no
// height or width; it gives 0, which the callers treat as "no room".
inline int32_t Div(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return Wrap(-int64_t{a});
    return a / b;
}

}  // namespace qv
