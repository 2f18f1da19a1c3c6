/*
 * Holds the fixed English name of every virtual-key code and builds the shown text of a hotkey
 * from the numbered modifier prefixes followed by that name.
 */
#include "core/HotkeyText.h"

namespace qv {
namespace {
// Rows with the same text share one constant.
constexpr const wchar_t* kUnknown = L"Unknown";
// Shared by the rows from 0x92 to 0x96 and by most codes from 0xE1 up.
constexpr const wchar_t* kOem = L"OEM";
// Used for both code 0x0C and code 0xFE.
constexpr const wchar_t* kClear = L"Clear";
}  // namespace

// clang-format off
const wchar_t* const g_keyNames[256] = {
    /* 0x00 */ L"Unused", L"Left mouse button", L"Right mouse button", L"Control-break", L"Middle mouse button", L"X1 mouse button", L"X2 mouse button", L"Undefined", L"Backspace", L"Tab", kUnknown, kUnknown, kClear, L"Enter", kUnknown, kUnknown,
    /* 0x10 */ L"Shift", L"Control", L"Alt", L"Pause", L"Caps Lock", L"IME Kana mode", kUnknown, L"IME Junja mode", L"IME final mode", L"IME Hanja mode", kUnknown, L"Esc", L"IME convert", L"IME nonconvert", L"IME accept", L"IME mode change",
    /* 0x20 */ L"Space", L"Page Up", L"Page Down", L"End", L"Home", L"Left Arrow", L"Up Arrow", L"Right Arrow", L"Down Arrow", L"Select", L"Print", L"Execute", L"Print Screen", L"Ins", L"Del", L"Help",
    /* 0x30 */ L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
    /* 0x40 */ kUnknown, L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J", L"K", L"L", L"M", L"N", L"O",
    /* 0x50 */ L"P", L"Q", L"R", L"S", L"T", L"U", L"V", L"W", L"X", L"Y", L"Z", L"Left Win", L"Right Win", L"App", kUnknown, L"Sleep",
    /* 0x60 */ L"Num 0", L"Num 1", L"Num 2", L"Num 3", L"Num 4", L"Num 5", L"Num 6", L"Num 7", L"Num 8", L"Num 9", L"Mul", L"Add", L"Separator", L"Sub", L"Decimal", L"Div",
    /* 0x70 */ L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8", L"F9", L"F10", L"F11", L"F12", L"F13", L"F14", L"F15", L"F16",
    /* 0x80 */ L"F17", L"F18", L"F19", L"F20", L"F21", L"F22", L"F23", L"F24", kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
    /* 0x90 */ L"Num Lock", L"Scroll Lock", kOem, kOem, kOem, kOem, kOem, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
    /* 0xA0 */ L"Left Shift", L"Right Shift", L"Left Control", L"Right Control", L"Left Alt", L"Right Alt", L"Browser Back", L"Browser Forward", L"Browser Refresh", L"Browser Stop", L"Browser Search", L"Browser Favorites", L"Browser Home", L"Volume Mute", L"Volume Down", L"Volume Up",
    /* 0xB0 */ L"Next Track", L"Previous Track", L"Stop Media", L"Play/Pause Media", L"Start Mail", L"Select Media", L"Start App 1", L"Start App 2", kUnknown, kUnknown, L";:", L"=+", L"),<", L"-_", L".>", L"/?",
    /* 0xC0 */ L"`~", kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
    /* 0xD0 */ kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, L"[{", L"\\|", L"]}", L"'\"", kOem,
    /* 0xE0 */ kUnknown, kOem, L"<> or \\|", kOem, kOem, L"IME Process key", kOem, L"VK_PACKET", kUnknown, kOem, kOem, kOem, kOem, kOem, kOem, kOem,
    /* 0xF0 */ kOem, kOem, kOem, kOem, kOem, kOem, L"Attn", L"CrSel", L"ExSel", L"Erase EOF", L"Play", L"Zoom", kUnknown, L"PA1", kClear, kUnknown,
};
// clang-format on

bool HotkeyToText(uint32_t vk, uint32_t modifiers, std::wstring& text, const StringLookup& strings) {
    // Cleared first, so no words of an earlier hotkey remain, even when both arguments are empty.
    text.clear();
    // Prefixes are fetched through `strings` on every call, so a language file's translation shows
    // at once, and they are appended as returned with no separator added here. The order is Win,
    // Ctrl, Alt, Shift, although the key menu lists Shift before Alt.
    if (modifiers & HK_MOD_WIN) text += strings(IDS_MOD_WIN);
    if (modifiers & HK_MOD_CONTROL) text += strings(IDS_MOD_CTRL);
    if (modifiers & HK_MOD_ALT) text += strings(IDS_MOD_ALT);
    if (modifiers & HK_MOD_SHIFT) text += strings(IDS_MOD_SHIFT);
    // Masking keeps the index inside the 256 entries for any vk. For example, vk 0x141 shows as
    // the name of 0x41, A, and Ctrl with vk 0x41 gives the Ctrl prefix followed by A.
    if (vk != 0) text += g_keyNames[vk & 0xFF];
    // Every table name is non-empty, so this is false only when vk is 0 and every appended prefix
    // is empty or absent.
    return !text.empty();
}

}  // namespace qv
