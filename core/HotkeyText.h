// The text form of a hotkey: modifier prefixes from the numbered strings (a
// language file may translate them) and fixed English key names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "res/resource.h"  // the numbered strings of the prefixes and of "None"

namespace qv {

// Modifier bits as RegisterHotKey takes them.
constexpr uint32_t HK_MOD_ALT = 0x1;
constexpr uint32_t HK_MOD_CONTROL = 0x2;
constexpr uint32_t HK_MOD_SHIFT = 0x4;
constexpr uint32_t HK_MOD_WIN = 0x8;

// One English name per virtual-key code, never translated.
extern const wchar_t* const g_keyNames[256];

// Fetches a numbered string (the resource manager on Windows).
using StringLookup = std::function<std::wstring(unsigned id)>;

// Replaces `text` with the prefixes of the set modifiers, always in the order
// Win, Ctrl, Alt, Shift, then the name of vk & 0xFF unless vk is 0. True when
// the text is not empty.
bool HotkeyToText(uint32_t vk, uint32_t modifiers, std::wstring& text, const StringLookup& strings);

}  // namespace qv
