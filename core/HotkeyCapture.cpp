/*
 * Turns the key events and key-menu choices of a hotkey field into one combination held in
 * HotkeyCapture. OnKeyEvent and OnMenuChoice edit the key, the modifier set and the let-go
 * modifiers. Preset loads a stored word, and Word packs the combination back into one. The let-go
 * set decides, when the next plain key comes, whether the old modifiers stay or the key starts
 * alone.
 */
#include "core/HotkeyCapture.h"

#include "core/HotkeyText.h"

namespace qv {
namespace {

constexpr uint32_t KEY_DELETE = 0x2E;

// All codes from first to last, both ends included; the menu groups below are built from such
// runs.
std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
    std::vector<uint32_t> codes;
    for (uint32_t c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

}  // namespace

uint32_t ModifierBitOfKey(uint32_t vk) {
    switch (vk) {
    case 0x10: case 0xA0: case 0xA1: return HK_MOD_SHIFT;
    case 0x11: case 0xA2: case 0xA3: return HK_MOD_CONTROL;
    case 0x12: case 0xA4: case 0xA5: return HK_MOD_ALT;
    case 0x5B: case 0x5C: return HK_MOD_WIN;
    default: return 0;
    }
}

const std::vector<KeyMenuGroup>& KeyMenuGroups() {
    static const std::vector<KeyMenuGroup> groups = [] {
        std::vector<uint32_t> standard = {13, 27, 9, 20, 8, 45, 46};
        for (uint32_t c : Range(0x20, 0x28)) standard.push_back(c);
        return std::vector<KeyMenuGroup>{
            {IDS_KEYS_MULTIMEDIA, Range(0xA6, 0xB7)},
            {IDS_KEYS_STANDARD, standard},
            {IDS_KEYS_FUNCTIONALITY, Range(0x70, 0x87)},
        };
    }();
    return groups;
}

const std::vector<KeyMenuModifier>& KeyMenuModifiers() {
    static const std::vector<KeyMenuModifier> items = {
        {IDS_MOD_WIN, 91, HK_MOD_WIN},
        {IDS_MOD_CTRL, 17, HK_MOD_CONTROL},
        {IDS_MOD_SHIFT, 16, HK_MOD_SHIFT},
        {IDS_MOD_ALT, 18, HK_MOD_ALT},
    };
    return items;
}

bool HotkeyCapture::OnKeyEvent(uint32_t key, bool up) {
    if (const uint32_t m = ModifierBitOfKey(key)) {
        if (!up) {
            // A modifier pressed after a finished combination starts a new one from nothing.
            if (IsFinished()) m_nVirtKey = m_nModifiers = m_nReleasedMods = 0;
            m_nReleasedMods &= ~m;
        } else if (m_nModifiers & m) {
            // A modifier let go after the combination finished keeps its bit shown, but marks it
            // so a later plain key drops it.
            m_nReleasedMods |= m;
        }
        if (!IsFinished()) {
            if (!up) {
                // The auto-repeat of a modifier already in the set.
                if (m_nModifiers & m) return false;
                m_nModifiers |= m;
            } else {
                m_nModifiers &= ~m;
            }
        }
        return true;
    }

    // Ctrl+Alt+Del cannot be withheld from the system, so it never becomes a
    // hotkey: it clears the field instead.
    if (key == KEY_DELETE && m_nModifiers == (HK_MOD_CONTROL | HK_MOD_ALT)) {
        Clear();
        return true;
    }

    // Only the key-up of the combination's own key finishes it; nothing shown changes, so no
    // refresh is asked for.
    if (up && key == m_nVirtKey) {
        m_bKeyHeld = 0;
        return false;
    }
    // A second key, or auto-repeat, while the key is held is ignored. Example: Ctrl+A is finished,
    // Ctrl is let go, then B is pressed, giving B alone; with Ctrl still down it gives Ctrl+B.
    if (!up && !m_bKeyHeld) {
        if (m_nReleasedMods & m_nModifiers) m_nModifiers = m_nReleasedMods = 0;
        m_nVirtKey = key;
        m_bKeyHeld = 1;
    }
    return true;
}

bool HotkeyCapture::OnMenuChoice(unsigned id) {
    if (id == 0) return false;
    if (id >= KEYMENU_NONE) {
        Clear();
        return true;
    }
    for (const KeyMenuModifier& item : KeyMenuModifiers()) {
        if (item.id != id) continue;
        // Modifiers toggle only once a key is chosen; one switched on counts as let go, as with
        // Preset.
        if (m_nVirtKey != 0) {
            m_nModifiers ^= item.bit;
            if (m_nModifiers & item.bit) m_nReleasedMods |= item.bit;
        }
        return true;
    }
    // Any other id is a virtual-key code: the combination is finished at once and its modifiers
    // are kept.
    m_nVirtKey = id;
    m_bKeyHeld = 0;
    return true;
}

void HotkeyCapture::Preset(uint32_t word) {
    m_nVirtKey = word & 0xFF;
    m_nModifiers = (word >> 8) & 0xFF;
    m_nReleasedMods = m_nModifiers;
    m_bKeyHeld = 0;
}

}  // namespace qv
