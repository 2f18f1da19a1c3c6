// When the periodic timer starts a silent update check: at most once a day,
// measured from the last successful fetch of the version file. Times are
// FILETIME counts (100-ns units since 1601, UTC).
#pragma once

#include <cstdint>

#include "core/SettingsRules.h"

namespace qv {

// The timer's period: every 20 minutes.
constexpr unsigned UPDATE_CHECK_PERIOD_MS = 1'200'000;

// The environment value that shortens the timer's period for the tests, in
// milliseconds. It counts only beside a loopback test server (see
// UPDATE_SERVER_OVERRIDE), so nothing in normal use changes the period.
constexpr wchar_t UPDATE_PERIOD_OVERRIDE[] = L"QUORVEX_TEST_UPDATE_PERIOD_MS";
// The shortest period the override may set.
constexpr unsigned UPDATE_CHECK_MIN_PERIOD_MS = 100;

// One day in FILETIME units.
constexpr int64_t FILETIME_DAY = 864'000'000'000;

// "LastUpdate" as read into an 8-byte buffer: the little-endian count, 0 when
// the value could not be read. Type and size are not examined: a shorter
// value gives its bytes as the low part.
int64_t LastUpdateTime(const RegValue& value);

// Whether a tick at `now` starts a check: never checked, or more than a day
// since the last one (a time in the future waits for a day after it).
bool UpdateCheckDue(int64_t now, int64_t last);

// The timer's period given the two environment values (null when unset):
// `period` when `server` names a loopback server and `period` is plain
// decimal digits from UPDATE_CHECK_MIN_PERIOD_MS to UPDATE_CHECK_PERIOD_MS;
// otherwise UPDATE_CHECK_PERIOD_MS.
unsigned UpdateCheckPeriodMs(const wchar_t* server, const wchar_t* period);

}  // namespace qv
