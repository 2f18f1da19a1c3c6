// What a hotkey entry field records from the key events it is handed and from
// its key menu: one combination of modifiers and one key.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// The modifier bit (HK_MOD_*) of a modifier key, 0 for any other key.
uint32_t ModifierBitOfKey(uint32_t vk);

// Item ids of the key menu besides the key codes themselves.
constexpr unsigned KEYMENU_NONE = 256;

struct KeyMenuGroup {
    unsigned titleId;              // numbered string of the submenu
    std::vector<uint32_t> codes;   // its items: virtual keys, named by g_keyNames
};
// The three submenus, in menu order: multimedia, standard and function keys.
const std::vector<KeyMenuGroup>& KeyMenuGroups();

struct KeyMenuModifier {
    unsigned titleId;  // the prefix string
    unsigned id;       // the item id: the modifier's own virtual key
    uint32_t bit;
};
// The modifier items in menu order: Win, Ctrl, Shift, Alt.
const std::vector<KeyMenuModifier>& KeyMenuModifiers();

struct HotkeyCapture {
    uint32_t m_nVirtKey = 0;       // the combination's key; 0 = none
    uint32_t m_nModifiers = 0;     // HK_MOD_* bits of the combination
    uint32_t m_nReleasedMods = 0;  // modifiers let go (or never held)
    uint32_t m_bKeyHeld = 0;       // 1 while the key is down

    // A combination is finished once its key has gone up; until then it is
    // open and modifier presses still join it.
    bool IsFinished() const { return m_nVirtKey != 0 && m_bKeyHeld == 0; }

    // One key event of the desktop. True when the shown text must be
    // refreshed.
    bool OnKeyEvent(uint32_t key, bool up);

    // An item chosen from the key menu (0 = dismissed). True when an item was
    // chosen: the text is refreshed and the field takes the focus.
    bool OnMenuChoice(unsigned id);

    // Shows a stored hotkey word (bits 0-7 key, 8-15 modifiers). Its
    // modifiers count as let go, so a plain key pressed first replaces the
    // whole combination.
    void Preset(uint32_t word);
    // The low word of a hotkey word for this combination.
    uint32_t Word() const { return ((m_nModifiers & 0xFF) << 8) | (m_nVirtKey & 0xFF); }

    void Clear() { *this = HotkeyCapture{}; }
};

}  // namespace qv
