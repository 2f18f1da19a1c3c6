// Size of the switcher window and the arrangement of its controls around a
// preview area shaped like the current monitor.
//
// All arithmetic is signed 32-bit with products wrapped to 32 bits and
// divisions truncating toward zero, evaluated in the grouping written in
// Layout.cpp: the pixel results must match the layout the dialog template
// was designed against, rounding included.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"

namespace qv {

struct WindowSizeInput {
    int32_t screenWidth = 0;   // primary screen (SM_CXSCREEN)
    int32_t screenHeight = 0;  // primary screen (SM_CYSCREEN)
    uint32_t flags = 0;        // the options word
    std::vector<Rect> monitors;  // rcMonitor of every monitor, table order
    Size closeButton;          // window size of the Close button
    int32_t titleHeight = 0;   // height of the title static
    int32_t panelRight = 0;    // right edge of the task panel, client coordinates
};

struct WindowSizeResult {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool shadow = false;  // whether the drop shadow is to be attached
    // The preview area the window was sized for; both 0 in full screen.
    int32_t previewWidth = 0;
    int32_t previewHeight = 0;
};

// Full screen covers the primary screen exactly; otherwise the preview
// height is 2/7, 3/7 or 4/7 of the screen (large wins over medium), its
// width that of the widest monitor aspect, and the window is centred on the
// primary screen, even when that puts it at a negative position.
WindowSizeResult ComputeWindowSize(const WindowSizeInput& in);

struct LayoutInput {
    Size client;  // client width and height
    // Window rectangles of the controls in client coordinates.
    Rect menu;
    Rect settings;
    Rect fullScreen;
    Rect taskPanel;
    Rect close;
    Rect terminate;
    Rect run;
    Rect title;
    Rect monitor;  // rcMonitor of the current monitor
    int32_t scaleX2 = 2;  // ScaleX(2)
    int32_t scaleY2 = 2;  // ScaleY(2)
};

struct LayoutResult {
    // Where every control goes, in client coordinates. The Menu button only
    // changes size and the three task buttons only move; their rectangles
    // here still carry the size they keep.
    Rect menu;
    Rect settings;
    Rect fullScreen;
    Rect taskPanel;
    Rect border;
    Rect title;
    Rect close;
    Rect terminate;
    Rect run;
    Rect preview;      // the preview popup's area, client coordinates
    Size previewSize;  // (0, 0) when there is no room
};

LayoutResult ComputeLayout(const LayoutInput& in);

}  // namespace qv
