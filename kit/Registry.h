// The current user's registry keys the program keeps its settings in, and
// the clock its stored dates follow.
#pragma once

#include <windows.h>

#include "kit/Handle.h"

namespace kit {

// HKEY_CURRENT_USER\path opened with `access`; empty when it cannot be.
UniqueKey OpenUserKey(const wchar_t* path, REGSAM access);

// The program's key, opened for writing. Missing parent keys are created
// too: on the very first start nothing of the vendor's branch exists.
// Empty when it cannot be created.
UniqueKey CreateProgramKey();

// The current time in UTC, as the program stores dates.
FILETIME NowUtc();

}  // namespace kit
