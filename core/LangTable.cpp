/*
 * Maps a language id to its record by a linear scan of a fixed table, falling back to the US
 * English record when no record matches. Callers get a reference into the static table, so it
 * stays valid for the program's whole run.
 */
#include "core/LangTable.h"

namespace qv {
namespace {

// Character sets by their Windows numbers.
constexpr uint8_t kAnsi = 0, kDefault = 1, kShiftJis = 128, kHangul = 129, kGb2312 = 134, kBig5 = 136, kGreek = 161,
                  kTurkish = 162, kHebrew = 177, kArabic = 178, kBaltic = 186, kRussian = 204, kThai = 222,
                  kEastEurope = 238;

// Lookup is linear, so the order of records does not matter; if an id appeared twice, the first
// would win. The 1033 record must stay, because FindLanguageRecord dereferences its pointer
// unconditionally.
constexpr LanguageRecord kLanguages[] = {
    {1025, 1256, kArabic},  {1026, 1251, kRussian},    {1028, 950, kBig5},        {1029, 1250, kEastEurope},
    {1030, 1252, kAnsi},    {1031, 1252, kAnsi},       {1032, 1253, kGreek},      {1033, 0, kDefault},
    {1035, 1252, kAnsi},    {1036, 1252, kAnsi},       {1037, 1255, kHebrew},     {1038, 1250, kEastEurope},
    {1040, 1252, kAnsi},    {1041, 932, kShiftJis},    {1042, 949, kHangul},      {1043, 1252, kAnsi},
    {1044, 1252, kAnsi},    {1045, 1250, kEastEurope}, {1046, 1252, kAnsi},       {1048, 1250, kEastEurope},
    {1049, 1251, kRussian}, {1050, 1250, kEastEurope}, {1051, 1250, kEastEurope}, {1053, 1252, kAnsi},
    {1054, 874, kThai},     {1055, 1254, kTurkish},    {1058, 1251, kRussian},    {1060, 1250, kEastEurope},
    {1061, 1257, kBaltic},  {1062, 1257, kBaltic},     {1063, 1257, kBaltic},     {2052, 936, kGb2312},
    {2070, 1252, kAnsi},    {2074, 1250, kEastEurope}, {3082, 1252, kAnsi},
};
// Adding or removing a record stops compiling until this count is changed too.
static_assert(sizeof kLanguages / sizeof kLanguages[0] == 35);

constexpr uint16_t kEnglish = 1033;

}  // namespace

const LanguageRecord& FindLanguageRecord(int32_t langId) {
    // Only the low 16 bits count: 0x10409 becomes 0x0409, which is 1033, while -1 becomes 0xFFFF,
    // which no record has, so it falls back to English.
    const uint16_t id = static_cast<uint16_t>(static_cast<uint32_t>(langId) & 0xFFFF);
    const LanguageRecord* english = nullptr;
    for (const LanguageRecord& r : kLanguages) {
        if (r.langId == id) return r;
        // The English record is remembered in passing, so a single scan serves both the match and
        // the fallback.
        if (r.langId == kEnglish) english = &r;
    }
    return *english;
}

}  // namespace qv
