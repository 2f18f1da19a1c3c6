#include "core/Caption.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// U+1F600 in UTF-16, as a browser tab's or a chat window's title carries it.
const std::wstring kEmoji{wchar_t(0xD83D), wchar_t(0xDE00)};

TEST(Caption, KeepsTheFirstFiftyUnitsAndNeverHalfACharacter) {
    const std::wstring a49(49, L'a');
    struct Case {
        const char* name;
        std::wstring title;
        std::wstring caption;
    };
    const Case cases[] = {
        {"short", L"Editor", L"Editor"},
        {"empty", L"", L""},
        {"exactly fifty", a49 + L"b", a49 + L"b"},
        {"longer", a49 + L"bc", a49 + L"b"},
        {"pair in units 49 and 50", std::wstring(48, L'a') + kEmoji + L"z", std::wstring(48, L'a') + kEmoji},
        {"pair cut by the fiftieth unit", a49 + kEmoji + L"z", a49},
        {"pair ending the title at 51", a49 + kEmoji, a49},
        {"pair after the cut", a49 + L"b" + kEmoji, a49 + L"b"},
        // Titles are not always well formed: a lone half is only a unit.
        {"lone high half at 50", a49 + std::wstring(1, wchar_t(0xD83D)) + L"z", a49 + std::wstring(1, wchar_t(0xD83D))},
        {"lone low half at 51", a49 + L"b" + std::wstring(1, wchar_t(0xDE00)), a49 + L"b"},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionOfTitle(c.title), c.caption) << c.name;
}

}  // namespace
}  // namespace qv
