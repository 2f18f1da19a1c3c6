/*
 * Tests three update-scheduling helpers with fixed inputs. UpdateCheckDue decides from a current
 * and a last-fetch FILETIME count whether a check is due. LastUpdateTime turns a registry read
 * into such a count. UpdateCheckPeriodMs picks the check period in milliseconds from an optional
 * server override and an optional period text.
 */
#include "core/UpdateSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// A fixed clock: 2026-01-01 00:00 UTC as a FILETIME count.
constexpr int64_t kNow = 134'116'992'000'000'000;
// One hour in the units of FILETIME_DAY, used to place last-fetch times around kNow.
constexpr int64_t kHour = FILETIME_DAY / 24;

// A check is due only when now minus last is strictly more than FILETIME_DAY. Exactly a day gives
// false and one unit more gives true. A last time ahead of now gives a negative difference, so no
// check runs until a day past that time.
TEST(UpdateCheckDue, AtMostOnceADayFromTheLastFetch) {
    struct Case {
        const char* name;
        int64_t last;
        bool due;
    };
    const Case cases[] = {
        {"never checked", 0, true},
        {"an hour ago", kNow - kHour, false},
        {"23 hours ago", kNow - 23 * kHour, false},
        {"exactly a day ago", kNow - FILETIME_DAY, false},
        {"a day and one unit ago", kNow - FILETIME_DAY - 1, true},
        {"a year ago", kNow - 365 * FILETIME_DAY, true},
        {"in the future (clock set back)", kNow + kHour, false},
        {"far in the future", kNow + 30 * FILETIME_DAY, false},
        // Garbage from the registry: the subtraction wraps instead of
        // overflowing, and the comparison is signed.
        {"all bits set (reads as just before 1601)", -1, true},
        {"most negative (the difference wraps negative)", INT64_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateCheckDue(kNow, c.last), c.due);
    }
    // A value in the future starts checks again a day after that time.
    EXPECT_FALSE(UpdateCheckDue(kNow + kHour + FILETIME_DAY, kNow + kHour));
    EXPECT_TRUE(UpdateCheckDue(kNow + kHour + FILETIME_DAY + 1, kNow + kHour));
}

// The bytes are read little-endian, so {0x34, 0x12} gives 0x1234. A failed read gives 0 even when
// bytes are present.
TEST(LastUpdateTime, ReadsUpToEightLittleEndianBytesAndZeroWhenUnread) {
    struct Case {
        const char* name;
        bool ok;
        std::vector<uint8_t> bytes;
        int64_t expected;
    };
    const Case cases[] = {
        {"eight bytes", true, {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01}, 0x019DB1DED53E8000},
        {"a shorter value gives the low bytes", true, {0x34, 0x12}, 0x1234},
        {"empty value", true, {}, 0},
        {"query failed (missing or longer than 8 bytes)", false, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RegValue is built as success flag, type, byte count and data pointer. An empty vector
        // passes a null pointer with size 0.
        const RegValue v{c.ok, REGTYPE_BINARY, static_cast<uint32_t>(c.bytes.size()),
                         c.bytes.empty() ? nullptr : c.bytes.data()};
        EXPECT_EQ(LastUpdateTime(v), c.expected);
    }
}

// The test set-up may shorten the period, but only together with a loopback
// server; anything that is not a plain number in range leaves 20 minutes.
TEST(UpdateCheckPeriodMs, ShortenedOnlyBesideALoopbackServer) {
    const wchar_t* loopback = L"http://127.0.0.1:8123";
    struct Case {
        const wchar_t* server;
        const wchar_t* period;
        unsigned expected;
    };
    // Accepted periods run from 100 to 1200000 (20 minutes), with leading zeros allowed. The value
    // 4294967596 is 2^32 + 300, so it would come out as 300 if wrapped to 32 bits; it must still
    // fall back. Signs, spaces, units, hex, exponents and non-ASCII digits are all rejected. The
    // server must pass the same loopback rule as the update address, so a path rejects it.
    const Case cases[] = {
        {loopback, L"300", 300},
        {L"http://localhost", L"1500", 1500},
        {loopback, L"100", 100},
        {loopback, L"1200000", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"0300", 300},
        {loopback, nullptr, UPDATE_CHECK_PERIOD_MS},
        {nullptr, L"300", UPDATE_CHECK_PERIOD_MS},
        {L"", L"300", UPDATE_CHECK_PERIOD_MS},
        {L"http://example.com", L"300", UPDATE_CHECK_PERIOD_MS},
        {L"http://127.0.0.1:8123/other", L"300", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"0", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"99", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"1200001", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"4294967596", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"-300", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"+300", UPDATE_CHECK_PERIOD_MS},
        {loopback, L" 300", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"300 ", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"300ms", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"0x12C", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"3e2", UPDATE_CHECK_PERIOD_MS},
        {loopback, L"\x0663\x0660\x0660", UPDATE_CHECK_PERIOD_MS},
    };
    for (const Case& c : cases) {
        // "(unset)" appears only in the trace; the function still receives the null pointers.
        const std::wstring server = c.server ? c.server : L"(unset)";
        const std::wstring period = c.period ? c.period : L"(unset)";
        // Copying each wide character into a char keeps ASCII readable. Any other characters show
        // up garbled, in the trace message only.
        SCOPED_TRACE(testing::Message() << std::string(server.begin(), server.end()) << " / "
                                        << std::string(period.begin(), period.end()));
        EXPECT_EQ(UpdateCheckPeriodMs(c.server, c.period), c.expected);
    }
}

}  // namespace
}  // namespace qv
