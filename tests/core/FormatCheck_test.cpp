#include "core/FormatCheck.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(FormatCheck, OnlyUpToThreeIntegerConversionsPass) {
    struct Case {
        const wchar_t* format;
        bool safe;
    } cases[] = {
        {L"A new version (%d.%d) is available.\r\nDownload it?", true},
        {L"Version %d.%d.%d", true},
        {L"No number at all", true},
        {L"100%% sure: %u.%02d", true},
        {L"%-3x %+i %#o % d %X %5.2d", false},  // six conversions
        {L"%-3x %+i %#o", true},
        {L"%d.%d.%d.%d", false},
        {L"Version %s", false},
        {L"Version %ls", false},
        {L"%n", false},
        {L"%d %p", false},
        {L"%ld", false},
        {L"%I64d", false},
        {L"%*d", false},
        {L"%1$d", false},
        {L"%123d", false},
        {L"%.999d", false},
        {L"%f", false},
        {L"%c", false},
        {L"trailing %", false},
        {L"%", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIntegerFormat(c.format, 3), c.safe) << testing::PrintToString(std::wstring(c.format));
}

}  // namespace
}  // namespace qv
