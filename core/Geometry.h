// Plain rectangles and sizes in pixels, laid out like RECT and SIZE so the
// Win32 side can copy them field by field.
#pragma once

#include <cstdint>

namespace qv {

// A window handle as a plain value; 0 is no window.
using WindowId = uintptr_t;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Widths and heights of system rectangles stay far inside 32 bits; the
    // 64-bit difference only keeps a garbage rectangle from overflowing.
    int32_t Width() const { return static_cast<int32_t>(int64_t{right} - left); }
    int32_t Height() const { return static_cast<int32_t>(int64_t{bottom} - top); }

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// The same test as Windows' IsRectEmpty.
inline bool IsEmptyRect(const Rect& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;

    friend bool operator==(const Size& a, const Size& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const Size& a, const Size& b) { return !(a == b); }
};

}  // namespace qv
