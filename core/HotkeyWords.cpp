/*
 * Writes the two edited hotkey fields into their stored words, replacing only the
 * HOTKEY_STORED_MASK bits and re-arming the hotkey error report.
 */
#include "core/HotkeyWords.h"

#include "core/Options.h"

namespace qv {

bool ApplyEditedHotkeys(uint32_t& word1, uint32_t& word2, uint32_t new1, uint32_t new2, uint32_t& flags) {
    new1 &= HOTKEY_STORED_MASK;
    new2 &= HOTKEY_STORED_MASK;
    if ((word1 & HOTKEY_STORED_MASK) == new1 && (word2 & HOTKEY_STORED_MASK) == new2) return false;
    word1 = (word1 & ~HOTKEY_STORED_MASK) | new1;
    word2 = (word2 & ~HOTKEY_STORED_MASK) | new2;
    flags &= ~FLAG_NO_HOTKEY_ERROR;
    return true;
}

}  // namespace qv
