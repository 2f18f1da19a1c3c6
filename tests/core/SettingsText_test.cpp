// The settings dialog's pure parts: the about text and how OK writes the
// edited hotkeys.
#include <gtest/gtest.h>

#include "core/AboutText.h"
#include "core/ConsoleScript.h"
#include "core/HotkeyWords.h"
#include "core/Options.h"

namespace qv {
namespace {

TEST(AboutText, PiecesInOrder) {
    const std::wstring text = AboutText("Dec  2 2026", "18:30:05", L"quorvex.example.com");
    EXPECT_EQ(0u, text.find(L"\\uQuorvex 3.9\\n"));
    const size_t rule = text.find(L"\\s----------------------------------------\\s\\d\\d\\d\\d\\n\\n");
    const size_t built = text.find(L"Compiled on Dec 2 2026, at 18:30:05\\d\\d\\d\\d\\d\\d\\d\\d\\c\\sC:\\Windows>\\s");
    const size_t joke = text.find(L"\\cJust a joke ;)\\n\\nPlease visit quorvex.example.com for updates.\\n\\nHave a nice day!");
    ASSERT_NE(std::wstring::npos, rule);
    ASSERT_NE(std::wstring::npos, built);
    ASSERT_NE(std::wstring::npos, joke);
    EXPECT_LT(rule, built);
    EXPECT_LT(built, joke);
    EXPECT_NE(std::wstring::npos, text.find(L"(Y/N)? \\s\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\hY\\u\\d\\d"));
    EXPECT_EQ(L"!\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d", text.substr(text.size() - 25));
    EXPECT_EQ(L"Dec 12 2026", BuildDateText("Dec 12 2026"));
}

// The about text plays through and starts again without ever leaving a span
// open, on the settings dialog's console size.
TEST(AboutText, PlaysThroughOnTheConsole) {
    struct Null final : IConsoleSurface {
        void DrawChar(wchar_t, int, int, uint32_t) override {}
        void ScrollUp(int) override {}
        void Clear() override {}
    } surface;
    ConsoleScript script;
    script.SetText(AboutText(__DATE__, __TIME__, L"quorvex.example.com"));
    script.SetGeometry(44, 7);
    int ticks = 0;
    do {
        script.Step(surface);
        ++ticks;
    } while (script.m_nPos != -1 && ticks < 100000);
    EXPECT_GT(ticks, 200);
    EXPECT_LT(ticks, 100000);
}

struct HotkeyEdit {
    uint32_t word1, word2, new1, new2, flags;
    uint32_t want1, want2, wantFlags;
};

TEST(HotkeyWords, OkWritesBothWordsOnlyWhenOneChanged) {
    const uint32_t NOERR = FLAG_NO_HOTKEY_ERROR;
    const uint32_t REG = HOTKEY_REGISTERED, FAIL = HOTKEY_FAILED;
    const HotkeyEdit cases[] = {
        // nothing changed: words and the bit stay
        {REG | 0x241, FAIL | 0x470, 0x241, 0x470, NOERR | 0x3, REG | 0x241, FAIL | 0x470, NOERR | 0x3},
        // only hotkey 2 changed: both rewritten, run-time bits kept, error bit cleared
        {REG | 0x241, FAIL | 0x470, 0x241, 0x64B, NOERR | 0x3, REG | 0x241, FAIL | 0x64B, 0x3},
        // a field set to None stores 0
        {REG | 0x241, 0, 0, 0, NOERR, REG, 0, 0},
    };
    for (const HotkeyEdit& e : cases) {
        uint32_t w1 = e.word1, w2 = e.word2, flags = e.flags;
        ApplyEditedHotkeys(w1, w2, e.new1, e.new2, flags);
        EXPECT_EQ(e.want1, w1);
        EXPECT_EQ(e.want2, w2);
        EXPECT_EQ(e.wantFlags, flags);
    }
}

}  // namespace
}  // namespace qv
