/*
 * Pins down the three value readers the language files rely on. ReadLangInteger reads signed
 * decimal integers, ReadLangRect reads four comma-separated numbers and ResolveLangEscapes
 * resolves backslash escapes. Each is checked against a table of input text and expected result.
 */
#include "core/LangValues.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(LangValues, IntegersAreSignedClampedDecimal) {
    struct Case {
        const wchar_t* text;
        int32_t value;
    } cases[] = {
        {L"145", 145},
        {L"  \t-12", -12},
        {L"+7", 7},
        {L"01002", 1002},
        {L"12abc", 12},
        {L"-1342177280", -1342177280},  // a style with bit 31 set, as written
        {L"0x50020000", 0},             // no hexadecimal
        {L"abc", 0},
        {L"", 0},
        {L"--5", 0},
        {L"- 5", 0},
        {L"2147483647", 2147483647},
        {L"2147483648", 2147483647},
        {L"99999999999999999999999", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"-2147483649", -2147483647 - 1},
    };
    // Leading blanks and one sign are allowed, and reading stops at the first non-digit. Text with
    // no digits gives 0, and out-of-range values clamp to the int32 limits, so 2147483648 reads as
    // 2147483647.
    for (const Case& c : cases)
        EXPECT_EQ(ReadLangInteger(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
}

TEST(LangValues, RectanglesNeedFourNumbersWithTheCommaRightAfterEach) {
    struct Case {
        const wchar_t* text;
        std::optional<LangRect> rect;
    } cases[] = {
        {L"10,20,100,50", LangRect{10, 20, 100, 50}},
        {L"10, 20, 100, 50", LangRect{10, 20, 100, 50}},
        {L" 10,\t20,  100,50", LangRect{10, 20, 100, 50}},
        {L"10 ,20 ,100 ,50", std::nullopt},
        {L"10,20,100", std::nullopt},
        {L"10,20,100,", std::nullopt},
        {L"", std::nullopt},
        {L"0x10,010,-0X1f,+9", LangRect{16, 8, -31, 9}},
        {L"0,0x,1,2", std::nullopt},  // "0x" without a digit is the 0 and an x
        {L"08,1,2,3", std::nullopt},  // octal stops before the 8
        {L"1,2,3,4 trailing", LangRect{1, 2, 3, 4}},
        {L"-5,-6,70000,0xFFFFFFFFF", LangRect{-5, -6, 70000, 2147483647}},
    };
    // Unlike ReadLangInteger, each number here takes a 0x prefix for hexadecimal and a leading 0
    // for octal, so 010 is 8 and -0X1f is -31. Blanks may come before a number but not before its
    // comma. Text after the fourth number is ignored, and an oversized hex value clamps to
    // 2147483647.
    for (const Case& c : cases) EXPECT_EQ(ReadLangRect(c.text), c.rect) << testing::PrintToString(std::wstring(c.text));
}

TEST(LangValues, FourEscapesAreResolvedAndOtherBackslashesStay) {
    struct Case {
        const wchar_t* text;
        const wchar_t* resolved;
    } cases[] = {
        {L"line\\nbreak", L"line\nbreak"},
        {L"a\\r\\nb\\tc", L"a\r\nb\tc"},
        {L"C:\\\\new", L"C:\\new"},
        {L"\\\\n", L"\\n"},
        {L"C:\\Users\\x", L"C:\\Users\\x"},
        {L"end\\", L"end\\"},
        {L"\\\\\\n", L"\\\n"},
    };
    // Only a backslash followed by n, r, t or another backslash is replaced. Reading goes left to
    // right, so a doubled backslash is consumed before a following n is seen. Any other backslash,
    // including one at the end, stays.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLangEscapes(c.text), c.resolved) << testing::PrintToString(std::wstring(c.text));
}

}  // namespace
}  // namespace qv
