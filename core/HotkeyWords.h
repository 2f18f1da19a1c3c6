// How the settings dialog's OK writes the edited hotkeys back.
#pragma once

#include <cstdint>

namespace qv {

// new1 and new2 are the low words the two fields show. When either differs
// from the low word of its hotkey word, both words get their low words
// replaced (the run-time bits above stay, so the old registrations can still
// be undone) and FLAG_NO_HOTKEY_ERROR is cleared in `flags`, so that a failure
// of the new hotkeys is reported again. True when anything changed.
bool ApplyEditedHotkeys(uint32_t& word1, uint32_t& word2, uint32_t new1, uint32_t new2, uint32_t& flags);

}  // namespace qv
