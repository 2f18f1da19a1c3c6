// When the periodic timer starts a silent update check: at most once a day,
// measured from the last successful fetch of the version file. Times are
// FILETIME counts (100-ns units since 1601, UTC).
#pragma once

#include <cstdint>

#include "core/SettingsRules.h"

namespace qv {

// The timer's period: every 20 minutes.
constexpr unsigned UPDATE_CHECK_PERIOD_MS = 1'200'000;
// One day in FILETIME units.
constexpr int64_t FILETIME_DAY = 864'000'000'000;

// "LastUpdate" as read into an 8-byte buffer: the little-endian count, 0 when
// the value could not be read. Type and size are not examined: a shorter
// value gives its bytes as the low part.
int64_t LastUpdateTime(const RegValue& value);

// Whether a tick at `now` starts a check: never checked, or more than a day
// since the last one (a time in the future waits for a day after it).
bool UpdateCheckDue(int64_t now, int64_t last);

}  // namespace qv
