// Asks the system to blur what lies behind a window (the accent policy of
// Windows 10). Older systems and Wine have no such accent: the call is then
// missing or fails, and nothing changes.
#pragma once

#include <windows.h>

namespace kit {

// True when the system took the request.
bool EnableBlurBehind(HWND hwnd);

}  // namespace kit
