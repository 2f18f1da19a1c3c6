// The running Windows version, as the kernel reports it.
#pragma once

#include <windows.h>

namespace kit {

// True when the system is at least major.minor. Read once from RtlGetVersion:
// GetVersionEx reports the version the executable's manifest declares, not
// the real one.
bool IsWindowsVersionOrLater(DWORD major, DWORD minor);

}  // namespace kit
