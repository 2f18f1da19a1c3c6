// Lets a message in from processes of a lower integrity level. Windows
// before Vista has no such filter; there the call does nothing.
#pragma once

#include <windows.h>

namespace kit {

void AllowMessageFromLowerIntegrity(UINT msg);

}  // namespace kit
