// The text of a hotkey with the prefixes of the current language.
#pragma once

#include <windows.h>

#include <string>

// Replaces `text` with the combination's text; TRUE when it is not empty.
BOOL HotkeyToText(UINT vk, UINT modifiers, std::wstring& text);
