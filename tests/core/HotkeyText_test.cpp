/*
 * Checks the key-name table `g_keyNames` and the text `HotkeyToText` builds from a key code and
 * modifier bits. The first test walks a hand-written list of rows and runs over all 256 codes,
 * comparing each name and requiring every code to appear exactly once. Later tests feed code and
 * modifier pairs through `HotkeyToText` with a prefix callback, checking the prefix order, the
 * return value and how translated prefixes mix with the English key names.
 */
#include "core/HotkeyText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Passed to `HotkeyToText` as the prefix callback, mapping each modifier string id to its English
// prefix; any other id gives "?", so a wrong id would show up in the expected text.
std::wstring English(unsigned id) {
    switch (id) {
    case IDS_MOD_WIN: return L"Win + ";
    case IDS_MOD_CTRL: return L"Ctrl + ";
    case IDS_MOD_SHIFT: return L"Shift + ";
    case IDS_MOD_ALT: return L"Alt + ";
    default: return L"?";
    }
}

// The key names as rows or runs of rows: a run's text is its fixed text, or
// made from the code by `name`.
struct KeyRun {
    // Both bounds are inclusive, so a single row has first equal to last.
    unsigned first, last;
    const wchar_t* text;
    // Used only when `text` is null; it builds the name from each code in the run.
    std::wstring (*name)(unsigned code) = nullptr;
};

// The code is its own character: 0x30..0x39 give "0".."9" and 0x41..0x5A give "A".."Z".
std::wstring Digit(unsigned c) { return std::wstring(1, static_cast<wchar_t>(c)); }
// 0x60 gives "Num 0" and 0x69 gives "Num 9".
std::wstring NumPad(unsigned c) { return L"Num " + std::to_wstring(c - 0x60); }
// 0x70 gives "F1" and 0x87 gives "F24".
std::wstring FKey(unsigned c) { return L"F" + std::to_wstring(c - 0x6F); }

// Runs may come in any order; the check below finds gaps or overlaps, not the order.
const std::vector<KeyRun> kRows = {
    {0x00, 0x00, L"Unused"}, {0x01, 0x01, L"Left mouse button"}, {0x02, 0x02, L"Right mouse button"},
    {0x03, 0x03, L"Control-break"}, {0x04, 0x04, L"Middle mouse button"}, {0x05, 0x05, L"X1 mouse button"},
    {0x06, 0x06, L"X2 mouse button"}, {0x07, 0x07, L"Undefined"}, {0x08, 0x08, L"Backspace"},
    {0x09, 0x09, L"Tab"}, {0x0C, 0x0C, L"Clear"}, {0x0D, 0x0D, L"Enter"},
    {0x10, 0x10, L"Shift"}, {0x11, 0x11, L"Control"}, {0x12, 0x12, L"Alt"}, {0x13, 0x13, L"Pause"},
    {0x14, 0x14, L"Caps Lock"}, {0x15, 0x15, L"IME Kana mode"}, {0x17, 0x17, L"IME Junja mode"},
    {0x18, 0x18, L"IME final mode"}, {0x19, 0x19, L"IME Hanja mode"}, {0x1B, 0x1B, L"Esc"},
    {0x1C, 0x1C, L"IME convert"}, {0x1D, 0x1D, L"IME nonconvert"}, {0x1E, 0x1E, L"IME accept"},
    {0x1F, 0x1F, L"IME mode change"},
    {0x20, 0x20, L"Space"}, {0x21, 0x21, L"Page Up"}, {0x22, 0x22, L"Page Down"}, {0x23, 0x23, L"End"},
    {0x24, 0x24, L"Home"}, {0x25, 0x25, L"Left Arrow"}, {0x26, 0x26, L"Up Arrow"}, {0x27, 0x27, L"Right Arrow"},
    {0x28, 0x28, L"Down Arrow"}, {0x29, 0x29, L"Select"}, {0x2A, 0x2A, L"Print"}, {0x2B, 0x2B, L"Execute"},
    {0x2C, 0x2C, L"Print Screen"}, {0x2D, 0x2D, L"Ins"}, {0x2E, 0x2E, L"Del"}, {0x2F, 0x2F, L"Help"},
    {0x30, 0x39, nullptr, Digit}, {0x41, 0x5A, nullptr, Digit},
    {0x5B, 0x5B, L"Left Win"}, {0x5C, 0x5C, L"Right Win"}, {0x5D, 0x5D, L"App"}, {0x5F, 0x5F, L"Sleep"},
    {0x60, 0x69, nullptr, NumPad}, {0x6A, 0x6A, L"Mul"}, {0x6B, 0x6B, L"Add"}, {0x6C, 0x6C, L"Separator"},
    {0x6D, 0x6D, L"Sub"}, {0x6E, 0x6E, L"Decimal"}, {0x6F, 0x6F, L"Div"},
    {0x70, 0x87, nullptr, FKey},
    {0x90, 0x90, L"Num Lock"}, {0x91, 0x91, L"Scroll Lock"},
    {0xA0, 0xA0, L"Left Shift"}, {0xA1, 0xA1, L"Right Shift"}, {0xA2, 0xA2, L"Left Control"},
    {0xA3, 0xA3, L"Right Control"}, {0xA4, 0xA4, L"Left Alt"}, {0xA5, 0xA5, L"Right Alt"},
    {0xA6, 0xA6, L"Browser Back"}, {0xA7, 0xA7, L"Browser Forward"}, {0xA8, 0xA8, L"Browser Refresh"},
    {0xA9, 0xA9, L"Browser Stop"}, {0xAA, 0xAA, L"Browser Search"}, {0xAB, 0xAB, L"Browser Favorites"},
    {0xAC, 0xAC, L"Browser Home"}, {0xAD, 0xAD, L"Volume Mute"}, {0xAE, 0xAE, L"Volume Down"},
    {0xAF, 0xAF, L"Volume Up"}, {0xB0, 0xB0, L"Next Track"}, {0xB1, 0xB1, L"Previous Track"},
    {0xB2, 0xB2, L"Stop Media"}, {0xB3, 0xB3, L"Play/Pause Media"}, {0xB4, 0xB4, L"Start Mail"},
    {0xB5, 0xB5, L"Select Media"}, {0xB6, 0xB6, L"Start App 1"}, {0xB7, 0xB7, L"Start App 2"},
    {0xBA, 0xBA, L";:"}, {0xBB, 0xBB, L"=+"}, {0xBC, 0xBC, L"),<"}, {0xBD, 0xBD, L"-_"}, {0xBE, 0xBE, L".>"},
    {0xBF, 0xBF, L"/?"}, {0xC0, 0xC0, L"\u0060\u007E"}, {0xDB, 0xDB, L"[{"}, {0xDC, 0xDC, L"\u005C\u007C"},
    {0xDD, 0xDD, L"]}"}, {0xDE, 0xDE, L"\u0027\u0022"},
    {0xE2, 0xE2, L"<> or \u005C\u007C"}, {0xE5, 0xE5, L"IME Process key"}, {0xE7, 0xE7, L"VK_PACKET"},
    {0xF6, 0xF6, L"Attn"}, {0xF7, 0xF7, L"CrSel"}, {0xF8, 0xF8, L"ExSel"}, {0xF9, 0xF9, L"Erase EOF"},
    {0xFA, 0xFA, L"Play"}, {0xFB, 0xFB, L"Zoom"}, {0xFD, 0xFD, L"PA1"}, {0xFE, 0xFE, L"Clear"},
    {0x92, 0x96, L"OEM"}, {0xDF, 0xDF, L"OEM"}, {0xE1, 0xE1, L"OEM"}, {0xE3, 0xE4, L"OEM"}, {0xE6, 0xE6, L"OEM"},
    {0xE9, 0xF5, L"OEM"},
    {0x0A, 0x0B, L"Unknown"}, {0x0E, 0x0F, L"Unknown"}, {0x16, 0x16, L"Unknown"}, {0x1A, 0x1A, L"Unknown"},
    {0x3A, 0x40, L"Unknown"}, {0x5E, 0x5E, L"Unknown"}, {0x88, 0x8F, L"Unknown"}, {0x97, 0x9F, L"Unknown"},
    {0xB8, 0xB9, L"Unknown"}, {0xC1, 0xDA, L"Unknown"}, {0xE0, 0xE0, L"Unknown"}, {0xE8, 0xE8, L"Unknown"},
    {0xFC, 0xFC, L"Unknown"}, {0xFF, 0xFF, L"Unknown"},
};

TEST(HotkeyText, EveryKeyNameRow) {
    // One counter per possible 8-bit code, zeroed, to catch codes listed twice or never.
    int seen[256] = {};
    for (const KeyRun& run : kRows) {
        for (unsigned c = run.first; c <= run.last; ++c) {
            ++seen[c];
            const std::wstring want = run.text ? std::wstring(run.text) : run.name(c);
            EXPECT_EQ(want, g_keyNames[c]) << "code 0x" << std::hex << c;
        }
    }
    // A code no run covers stays at 0, and one covered by two overlapping runs reaches 2; either
    // fails here.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(1, seen[c]) << "code 0x" << std::hex << c << " listed once";
}

TEST(HotkeyText, RowsWithTheSameTextShareOneConstant) {
    // The entries are compared directly, not as std::wstring as in the row test, so identical text
    // stored twice would not pass.
    EXPECT_EQ(g_keyNames[0x0A], g_keyNames[0xFF]);
    EXPECT_EQ(g_keyNames[0x92], g_keyNames[0xF5]);
    EXPECT_EQ(g_keyNames[0x0C], g_keyNames[0xFE]);
}

struct TextCase {
    uint32_t vk, modifiers;
    const wchar_t* text;
    bool result;
};

TEST(HotkeyText, Combinations) {
    // Prefixes always come as Win, Ctrl, Alt, Shift, whatever order the bits are set in; modifiers
    // alone still make text, and only a zero code with no modifiers returns false.
    const TextCase cases[] = {
        {0, 0, L"", false},
        {0x41, HK_MOD_CONTROL | HK_MOD_SHIFT, L"Ctrl + Shift + A", true},
        {0x41, HK_MOD_SHIFT | HK_MOD_ALT | HK_MOD_CONTROL | HK_MOD_WIN, L"Win + Ctrl + Alt + Shift + A", true},
        {0, HK_MOD_ALT, L"Alt + ", true},
        {0, HK_MOD_CONTROL | HK_MOD_ALT, L"Ctrl + Alt + ", true},
        {0x70, 0, L"F1", true},
        {0xBC, 0, L"),<", true},
        {0x141, 0xF0 | HK_MOD_WIN, L"Win + A", true},  // other bits ignored, code reduced to 8 bits
    };
    for (const TextCase& c : cases) {
        // Seeded with text so each case shows the result replaces it; the failing case must leave
        // it empty.
        std::wstring text = L"old content";
        EXPECT_EQ(c.result, HotkeyToText(c.vk, c.modifiers, text, English)) << c.text;
        EXPECT_EQ(c.text, text);
    }
}

TEST(HotkeyText, TranslatedPrefixesLeaveKeyNamesEnglish) {
    // Only the Ctrl prefix is translated; the rest fall through to English.
    auto german = [](unsigned id) { return id == IDS_MOD_CTRL ? std::wstring(L"Strg + ") : English(id); };
    std::wstring text;
    HotkeyToText(0x2E, HK_MOD_CONTROL | HK_MOD_ALT, text, german);
    // "Del" comes from the key-name table, not from the callback, so only the prefix changes.
    EXPECT_EQ(L"Strg + Alt + Del", text);
}

}  // namespace
}  // namespace qv
