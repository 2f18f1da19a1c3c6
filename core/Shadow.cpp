/*
 * Computes a shadow's rectangle and paints it pixel by pixel: each pixel outside the window gets
 * its distance from the window's edge, turned into a profile position and then an alpha. The
 * window sits at offset e in the buffer, so the shadow's offset only moves ShadowRect.
 */
#include "core/Shadow.h"

#include <algorithm>
#include <cmath>

namespace qv {

double ProfileFactor(const ShadowProfile& profile, double position) {
    if (profile.empty()) return 0.0;
    if (position <= profile.front().first) return profile.front().second;
    for (size_t i = 1; i < profile.size(); ++i) {
        const auto& [p0, f0] = profile[i - 1];
        const auto& [p1, f1] = profile[i];
        // Default profile at 0.25: between (0, 1) and (0.5, 0.5), the factor is 1 - 0.5 * 0.5 =
        // 0.75; equal positions return f1 rather than divide by zero.
        if (position <= p1) return p1 > p0 ? f0 + (f1 - f0) * (position - p0) / (p1 - p0) : f1;
    }
    return profile.back().second;
}

Rect ShadowRect(const Rect& window, const ShadowSettings& s) {
    const int32_t e = std::max(s.extent, 0);
    return {window.left - e + s.offset.cx, window.top - e + s.offset.cy, window.right + e + s.offset.cx,
            window.bottom + e + s.offset.cy};
}

void PaintShadow(const PixelBuffer& buf, Size window, const ShadowSettings& s) {
    FillArea(buf, 0, nullptr);
    const int32_t e = std::max(s.extent, 0);
    if (e == 0 || buf.format != PIXELS_BGRA32) return;
    const double corner = std::max(s.cornerExtent, 1);
    const double strength = std::clamp(s.transparency, 0, 255);
    for (int32_t y = 0; y < buf.height; ++y) {
        const double py = y + 0.5;
        // Distances are measured from pixel centres; the window covers e to e + window.cy in the
        // buffer.
        const double dy = std::max({e - py, py - (e + window.cy), 0.0});
        for (int32_t x = 0; x < buf.width; ++x) {
            const double px = x + 0.5;
            const double dx = std::max({e - px, px - (e + window.cx), 0.0});
            if (dx == 0.0 && dy == 0.0) continue;  // under the window
            // Corner pixels use the straight-line distance over the corner extent, side pixels the
            // distance over e: e = 10, dx = 5 gives 0.5, factor 0.5 and alpha 64 at strength 128.
            const double position = dx > 0.0 && dy > 0.0 ? std::hypot(dx, dy) / corner : std::max(dx, dy) / e;
            const int alpha = static_cast<int>(std::lround(strength * ProfileFactor(s.profile, position)));
            if (alpha <= 0) continue;
            const uint32_t pixel = PremultipliedColour(s.colour, alpha);
            const Rect one{x, y, x + 1, y + 1};
            FillArea(buf, pixel, &one);
        }
    }
}

}  // namespace qv
