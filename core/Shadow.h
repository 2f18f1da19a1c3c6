// Pixels of a window's drop shadow: a band around the window that fades
// from the shadow's full strength at the window's edge to nothing at its
// outer edge, along a fall-off profile.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/Backdrop.h"
#include "core/Geometry.h"

namespace qv {

// (position, factor) points: position 0 at the window's edge, 1 at the
// shadow's outer edge; the strength between points is interpolated.
using ShadowProfile = std::vector<std::pair<double, double>>;

struct ShadowSettings {
    int32_t extent = 10;        // beyond each side of the window, pixels
    int32_t cornerExtent = 10;  // radius over which the corners fade
    Size offset;                // of the shadow against the window
    uint32_t colour = 0;        // COLORREF
    int transparency = 128;     // full strength, 0-255
    ShadowProfile profile{{0.0, 1.0}, {0.5, 0.5}, {1.0, 0.0}};
};

// The profile's factor at a position (clamped to the profile's ends; 0
// without points).
double ProfileFactor(const ShadowProfile& profile, double position);

// The shadow window's rectangle for a window's rectangle.
Rect ShadowRect(const Rect& window, const ShadowSettings& s);

// Paints a shadow bitmap of ShadowRect's size for a window of this size:
// premultiplied colour, transparent where the window lies.
void PaintShadow(const PixelBuffer& buf, Size window, const ShadowSettings& s);

}  // namespace qv
