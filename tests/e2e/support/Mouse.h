// Mouse input injected with SendInput, as a user would click. Points are in
// screen coordinates on the primary monitor.
#pragma once

#include <windows.h>

namespace e2e {

// Moves the pointer; true once the system, and the display server through
// it, report it at the point.
bool MoveMouseTo(POINT screen);
// A left click, or two of them in quick succession, at the point.
bool Click(POINT screen);
bool DoubleClick(POINT screen);
bool RightClick(POINT screen);

POINT CenterOf(const RECT& rc);

}  // namespace e2e
