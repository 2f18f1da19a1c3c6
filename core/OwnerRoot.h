// The owner root of a top-level window: tasks are grouped by it, and the
// switcher finds the foreground window's task by it.
#pragma once

#include <functional>

#include "core/Geometry.h"

namespace qv {

// Follows `ownerOf` from `window` while it gives a window that is not the
// shell window; the last window reached is the root. An owner chain that
// loops back on itself (another program's doing) ends at the window before
// the repeat.
WindowId OwnerRoot(WindowId window, WindowId shell, const std::function<WindowId(WindowId)>& ownerOf);

}  // namespace qv
