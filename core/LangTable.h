// The languages a language file may declare with its LANGID, each with the
// ANSI code page and character set of Windows for it.
#pragma once

#include <cstdint>

namespace qv {

struct LanguageRecord {
    uint16_t langId;
    uint16_t codePage;  // 0: the system's own ANSI code page
    uint8_t charSet;
};

// The record of this language id (only its low 16 bits count); an id the
// table does not know gives the record of 1033, US English.
const LanguageRecord& FindLanguageRecord(int32_t langId);

}  // namespace qv
