/*
 * Adapts qv::HotkeyToText to the current language's string resources and to a Win32 BOOL.
 */
#include "settings/HotkeyText.h"

#include "core/HotkeyText.h"
#include "kit/ResourceManager.h"

BOOL HotkeyToText(UINT vk, UINT modifiers, std::wstring& text) {
    return qv::HotkeyToText(vk, modifiers, text, [](unsigned id) { return kit::ResString(id); }) ? TRUE : FALSE;
}
