#include "core/HotkeyCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "core/HotkeyText.h"

namespace qv {
namespace {

// Key events as a user types them: "Ctrl+" is Ctrl going down, "Ctrl-" its
// release. The hook reports the left and right modifier keys by their own
// codes.
const std::map<std::string, uint32_t> kKeys = {
    {"Ctrl", 0xA2}, {"RCtrl", 0xA3}, {"Alt", 0xA4}, {"Shift", 0xA0}, {"Win", 0x5B},
    {"A", 0x41}, {"B", 0x42}, {"Del", 0x2E}, {"Esc", 0x1B}, {"Tab", 0x09}, {"Enter", 0x0D},
    {"F1", 0x70}, {"F2", 0x71}, {"F5", 0x74},
};

std::wstring Shown(const HotkeyCapture& c) {
    std::wstring text;
    auto english = [](unsigned id) {
        switch (id) {
        case IDS_MOD_WIN: return std::wstring(L"Win + ");
        case IDS_MOD_CTRL: return std::wstring(L"Ctrl + ");
        case IDS_MOD_SHIFT: return std::wstring(L"Shift + ");
        default: return std::wstring(L"Alt + ");
        }
    };
    return HotkeyToText(c.m_nVirtKey, c.m_nModifiers, text, english) ? text : L"None";
}

void Type(HotkeyCapture& c, const std::string& events) {
    std::istringstream in(events);
    std::string token;
    while (in >> token) {
        const bool up = token.back() == '-';
        ASSERT_TRUE(up || token.back() == '+') << token;
        c.OnKeyEvent(kKeys.at(token.substr(0, token.size() - 1)), up);
    }
}

struct Sequence {
    uint32_t preset;  // a stored hotkey word shown first; 0 for an empty field
    const char* events;
    const wchar_t* shown;
};

TEST(HotkeyCapture, KeySequences) {
    const Sequence cases[] = {
        {0, "Ctrl+ A+", L"Ctrl + A"},
        {0, "Ctrl+ A+ A- Ctrl-", L"Ctrl + A"},
        {0, "Ctrl+ Ctrl-", L"None"},
        {0, "Ctrl+", L"Ctrl + "},
        {0, "A+ Ctrl+ A-", L"Ctrl + A"},       // a modifier pressed while the key is held joins
        {0, "Ctrl+ A+ Ctrl- A-", L"A"},        // one let go while the key is held leaves
        {0, "Ctrl+ A+ A- B+", L"Ctrl + B"},    // still held: kept for the next key
        {0, "Ctrl+ A+ A- Ctrl- B+", L"B"},     // let go first: a plain key
        {0, "Ctrl+ A+ A- Shift+", L"Shift + "},                   // a new combination begins
        {0, "Ctrl+ A+ A- Ctrl+", L"Ctrl + "},                     // even the auto-repeat of a held one
        {0, "A+ B+ B- A-", L"A"},                                 // B is ignored while A is held
        {0, "A+ A+ A+ A-", L"A"},
        {0, "Ctrl+ Alt+ Del+", L"None"},
        {0, "Ctrl+ Alt+ Shift+ Del+", L"Ctrl + Alt + Shift + Del"},
        {0, "Ctrl+ RCtrl+ A+", L"Ctrl + A"},
        {0, "Esc+ Esc-", L"Esc"},
        {0, "Enter+ Enter-", L"Enter"},
        {0, "Alt+ Tab+ Tab- Alt-", L"Alt + Tab"},
        {0, "Win+ Ctrl+ Alt+ Shift+ A+", L"Win + Ctrl + Alt + Shift + A"},
        {0x270, "F2+", L"F2"},           // preset Ctrl + F1: its modifiers count as let go
        {0x270, "Shift+", L"Shift + "},
        {0x270, "Ctrl+ F2+", L"Ctrl + F2"},
        {0x270, "", L"Ctrl + F1"},
    };
    for (const Sequence& s : cases) {
        HotkeyCapture c;
        c.Preset(s.preset);
        Type(c, s.events);
        EXPECT_EQ(s.shown, Shown(c)) << s.events;
    }
}

TEST(HotkeyCapture, RefreshesTheTextButNotForRepeatsOrTheKeyRelease) {
    HotkeyCapture c;
    EXPECT_TRUE(c.OnKeyEvent(0xA2, false));
    EXPECT_FALSE(c.OnKeyEvent(0xA2, false));  // auto-repeat of the held modifier
    EXPECT_TRUE(c.OnKeyEvent(0x41, false));
    EXPECT_TRUE(c.OnKeyEvent(0x41, false));   // auto-repeat of the key: nothing changes, still shown
    EXPECT_FALSE(c.OnKeyEvent(0x41, true));
    EXPECT_TRUE(c.IsFinished());
    EXPECT_EQ(0x241u, c.Word());
}

struct MenuCase {
    const char* typed;
    unsigned item;
    const wchar_t* shown;
};

TEST(HotkeyCapture, KeyMenu) {
    const MenuCase cases[] = {
        {"", 17, L"None"},                          // a modifier without a key changes nothing
        {"F5+ F5-", 17, L"Ctrl + F5"},
        {"Ctrl+ F5+ F5- Ctrl-", 17, L"F5"},         // chosen again: removed
        {"Ctrl+ F5+ F5- Ctrl-", 0x7C, L"Ctrl + F13"},  // a key keeps the modifiers
        {"Ctrl+ F5+", 0x7C, L"Ctrl + F13"},
        {"Ctrl+ F5+ F5-", KEYMENU_NONE, L"None"},
        {"Ctrl+ F5+ F5-", 0, L"Ctrl + F5"},          // dismissed
        {"F5+ F5-", 91, L"Win + F5"},
        {"F5+ F5-", 16, L"Shift + F5"},
        {"F5+ F5-", 18, L"Alt + F5"},
    };
    for (const MenuCase& m : cases) {
        HotkeyCapture c;
        Type(c, m.typed);
        EXPECT_EQ(m.item != 0, c.OnMenuChoice(m.item));
        EXPECT_EQ(m.shown, Shown(c)) << m.typed << " then item " << m.item;
    }
}

TEST(HotkeyCapture, ModifierAddedFromTheMenuCountsAsLetGo) {
    HotkeyCapture c;
    Type(c, "F5+ F5-");
    c.OnMenuChoice(17);
    Type(c, "B+");  // a plain key replaces the whole combination
    EXPECT_EQ(L"B", Shown(c));

    HotkeyCapture d;
    d.OnMenuChoice(0x7C);  // a key from the menu is finished at once
    Type(d, "Alt+");
    EXPECT_EQ(L"Alt + ", Shown(d));
}

TEST(HotkeyCapture, MenuLayout) {
    const auto& groups = KeyMenuGroups();
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ(18u, groups[0].codes.size());
    EXPECT_EQ(0xA6u, groups[0].codes.front());
    EXPECT_EQ(0xB7u, groups[0].codes.back());
    const std::vector<uint32_t> standard = {13, 27, 9, 20, 8, 45, 46, 0x20, 0x21, 0x22, 0x23,
                                            0x24, 0x25, 0x26, 0x27, 0x28};
    EXPECT_EQ(standard, groups[1].codes);
    EXPECT_EQ(24u, groups[2].codes.size());
    EXPECT_EQ(0x87u, groups[2].codes.back());
    const auto& mods = KeyMenuModifiers();
    ASSERT_EQ(4u, mods.size());
    EXPECT_EQ(91u, mods[0].id);
    EXPECT_EQ(17u, mods[1].id);
    EXPECT_EQ(16u, mods[2].id);
    EXPECT_EQ(18u, mods[3].id);
}

}  // namespace
}  // namespace qv
