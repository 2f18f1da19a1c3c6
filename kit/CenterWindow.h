// Places a dialog as the system's own dialogs appear: over the middle of its
// owner when the owner is on screen, else in the middle of the work area of
// the monitor that holds the owner (or the primary one).
#pragma once

#include <windows.h>

namespace kit {

void CenterWindow(HWND hwnd);

}  // namespace kit
