/*
 * Schedules silent update checks: LastUpdateTime decodes the stored time, UpdateCheckDue compares
 * it with now against one day, and UpdateCheckPeriodMs takes the period override only beside a
 * loopback server.
 */
#include "core/UpdateSchedule.h"

#include <string>

#include "core/UpdateAddress.h"

namespace qv {

int64_t LastUpdateTime(const RegValue& value) {
    if (!value.ok || !value.data) return 0;
    uint64_t time = 0;
    const uint32_t n = value.size < 8 ? value.size : 8;
    // Byte i lands at bits 8*i; a value longer than 8 bytes contributes only its first 8.
    for (uint32_t i = 0; i < n; ++i) time |= static_cast<uint64_t>(value.data[i]) << (8 * i);
    return static_cast<int64_t>(time);
}

bool UpdateCheckDue(int64_t now, int64_t last) {
    if (last == 0) return true;
    // Wrapping arithmetic: a stored value far from now must not overflow.
    const int64_t age = static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(last));
    // A last time in the future gives a negative age, so no check runs until a day past it.
    return age > FILETIME_DAY;
}

unsigned UpdateCheckPeriodMs(const wchar_t* server, const wchar_t* period) {
    if (!server || !period || !IsLoopbackServer(server)) return UPDATE_CHECK_PERIOD_MS;
    // Seven digits hold every period in range without overflow.
    uint32_t ms = 0;
    size_t digits = 0;
    for (const wchar_t* c = period; *c; ++c, ++digits) {
        // An eighth digit rejects the text; 9,999,999 still fits uint32.
        if (*c < L'0' || *c > L'9' || digits == 7) return UPDATE_CHECK_PERIOD_MS;
        ms = ms * 10 + static_cast<uint32_t>(*c - L'0');
    }
    // An empty period string reads as 0 and falls below the minimum, as does "50".
    if (ms < UPDATE_CHECK_MIN_PERIOD_MS || ms > UPDATE_CHECK_PERIOD_MS) return UPDATE_CHECK_PERIOD_MS;
    return ms;
}

}  // namespace qv
