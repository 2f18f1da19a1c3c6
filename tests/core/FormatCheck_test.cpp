/*
 * Checks that IsIntegerFormat admits only formats with at most the given number of plain integer
 * conversions. It also checks that FormatIntegers fills those formats exactly as swprintf would,
 * and copies unchanged any conversion it cannot fill.
 */
#include "core/FormatCheck.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>
#include <string>

namespace qv {
namespace {

// Accepted here are d, i, u, x, X and o with flags and a small width or precision. Strings,
// pointers, %n, length modifiers, star or positional arguments, width 123, precision 999, floats,
// characters and a lone % are all rejected.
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

// What the check lets through is formatted exactly as printf would format it.
TEST(FormatCheck, AcceptedFormatsComeOutAsPrintfWritesThem) {
    const wchar_t* formats[] = {
        L"A new version of Quorvex (%d.%d) is available online.\r\nWould you like to download and install it now?",
        L"Neue Version %d.%02d (Build %d)",
        L"100%% sure: %i-%u",
        L"%x.%X.%o",
        L"[%5u] [%-3i] [%+d]",
        L"%.3d|%#x|% d",
        L"%-+05d%%%%",
        L"No number at all",
        L"",
    };
    // The zero row reaches printf's special cases, such as %#x printing 0 without the 0x prefix
    // and %.3d padding to 000.
    const int numbers[][3] = {{3, 9, 1}, {300, 17, 12345}, {0, 0, 0}};
    for (const wchar_t* format : formats) {
        ASSERT_TRUE(IsIntegerFormat(format, 3)) << testing::PrintToString(std::wstring(format));
        for (const auto& n : numbers) {
            wchar_t expected[512];
            // swprintf returns a negative count if the text would not fit the 512 wide characters,
            // which the assertion rules out before the comparison.
            const int length = std::swprintf(expected, std::size(expected), format, n[0], n[1], n[2]);
            ASSERT_GE(length, 0);
            EXPECT_EQ(FormatIntegers(format, {n[0], n[1], n[2]}), std::wstring(expected, length))
                << testing::PrintToString(std::wstring(format));
        }
    }
}

// The formatter is safe on its own too: what is no integer conversion, and a
// conversion past the given numbers, is copied as it stands.
TEST(FormatCheck, FormatterCopiesWhatItCannotFill) {
    const struct {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {
        {L"%s %n %5d %ld %*d %", L"%s %n    44 %ld %*d %"},
        {L"%d.%d.%d.%d", L"44.1.2.%d"},
        {L"%123d %.999d", L"%123d %.999d"},
    };
    // In the first format only %5d is filled, giving "   44". In the second, the first three %d
    // take 44, 1 and 2, and the fourth, with no number left, is copied.
    for (const auto& c : cases) EXPECT_EQ(FormatIntegers(c.format, {44, 1, 2}), c.text);
}

}  // namespace
}  // namespace qv
