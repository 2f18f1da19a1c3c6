/*
 * Checks the rules that turn stored registry values into options: which type and byte length count
 * as a DWORD, how a default and a mask apply, when the install date must be rewritten, which
 * strings are accepted as a language name, and how the autostart command and string byte sizes are
 * formed. Stored keeps a value's bytes in a vector it owns and hands out a RegValue view of them,
 * so a view is only valid while its Stored lives.
 */
#include "core/SettingsRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Options.h"

namespace qv {
namespace {

// A query result over bytes it owns.
struct Stored {
    bool ok;
    uint32_t type;
    std::vector<uint8_t> bytes;

    // An empty vector is passed as a null pointer with size 0; otherwise the pointer refers into
    // bytes, so the Stored must outlive the returned value.
    RegValue Value() const {
        return {ok, type, static_cast<uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
    }
};

// Writes four bytes, low byte first; the type can be overridden to build a four-byte value of
// another type.
Stored Dword(uint32_t v, uint32_t type = REGTYPE_DWORD) {
    return {true, type,
            {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}

// UTF-16LE units of `text`, exactly as given (no closing NUL is added).
Stored Utf16(std::u16string_view text, uint32_t type = REGTYPE_SZ) {
    // Each UTF-16 unit is pushed low byte first. Literals without the s suffix reach the view
    // through a pointer and end at their first NUL, which is why cases that need embedded or
    // closing NULs use std::u16string literals.
    Stored s{true, type, {}};
    for (char16_t c : text) {
        s.bytes.push_back(uint8_t(c));
        s.bytes.push_back(uint8_t(c >> 8));
    }
    return s;
}

// Only a successful query of DWORD type with exactly four bytes gives a value; the right type with
// the wrong length, or four bytes of another type, gives nothing.
TEST(DwordOption, OnlyAFourByteDwordCounts) {
    struct Case {
        const char* name;
        Stored stored;
        std::optional<uint32_t> expected;
    } cases[] = {
        {"dword", Dword(0x80001234), 0x80001234u},
        {"failed query", {false, REGTYPE_DWORD, {1, 2, 3, 4}}, std::nullopt},
        {"string", Utf16(u"123\0", REGTYPE_SZ), std::nullopt},
        {"binary of four bytes", Dword(7, REGTYPE_BINARY), std::nullopt},
        {"qword", {true, REGTYPE_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}}, std::nullopt},
        {"dword too long", {true, REGTYPE_DWORD, {1, 0, 0, 0, 0}}, std::nullopt},
        {"dword too short", {true, REGTYPE_DWORD, {1, 0}}, std::nullopt},
        {"dword empty", {true, REGTYPE_DWORD, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadDword(c.stored.Value()), c.expected);
    }
}

// Falls back to the default when the value is not a valid DWORD, and otherwise masks the stored
// bits: 0xFFFFFFFF under the hotkey mask keeps 0xFFFF.
TEST(DwordOption, DefaultsAndStoredBits) {
    // Flags keeps all 32 bits, bit 31 included.
    EXPECT_EQ(DwordOption(Dword(0x80000001).Value(), FLAGS_DEFAULT, 0xFFFFFFFF), 0x80000001u);
    EXPECT_EQ(DwordOption(Utf16(u"1\0").Value(), FLAGS_DEFAULT, 0xFFFFFFFF), FLAGS_DEFAULT);
    // Hotkeys lose the run-time bits 30 and 31 and everything above bit 15.
    EXPECT_EQ(DwordOption(Dword(HOTKEY_REGISTERED | 0x241).Value(), 0, HOTKEY_STORED_MASK), 0x241u);
    EXPECT_EQ(DwordOption(Dword(0xFFFFFFFF).Value(), 0, HOTKEY_STORED_MASK), 0xFFFFu);
    EXPECT_EQ(DwordOption(RegValue{}, 0, HOTKEY_STORED_MASK), 0u);
}

// A write is needed unless the value is binary of 1 to 8 bytes; a missing value, an empty or
// 9-byte binary, or any other type all call for one.
TEST(InstallDate, KeptOnlyAsBinaryOfOneToEightBytes) {
    struct Case {
        const char* name;
        Stored stored;
        bool write;
    } cases[] = {
        {"missing", {false, 0, {}}, true},
        {"binary of 8", {true, REGTYPE_BINARY, std::vector<uint8_t>(8, 7)}, false},
        {"binary of 1", {true, REGTYPE_BINARY, {7}}, false},
        {"binary empty", {true, REGTYPE_BINARY, {}}, true},
        {"binary of 9", {true, REGTYPE_BINARY, std::vector<uint8_t>(9, 7)}, true},
        {"dword", Dword(5), true},
        {"qword", {true, REGTYPE_QWORD, std::vector<uint8_t>(8, 7)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallDateNeedsWrite(c.stored.Value()), c.write);
    }
}

// A value is accepted only as SZ or EXPAND_SZ, the latter not expanded, with an even byte count, a
// closing NUL and at most 520 bytes: 259 units plus the NUL is 520 bytes and passes, while 260
// plus the NUL is 522 and fails. The text before the first NUL must be non-empty and contain no
// backslash, slash, colon or two dots in a row; a single dot is allowed.
TEST(LanguageName, StoredValueRules) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        Stored stored;
        std::optional<std::wstring> expected;
    } cases[] = {
        {"plain", Utf16(u"Deutsch\0"s), L"Deutsch"},
        {"expandable taken literally", Utf16(u"%LANG%\0"s, REGTYPE_EXPAND_SZ), L"%LANG%"},
        {"text up to the first NUL", Utf16(u"Deutsch\0junk\0"s), L"Deutsch"},
        {"one character", Utf16(u"x\0"s), L"x"},
        {"259 characters", Utf16(std::u16string(259, u'a') + u'\0'), std::wstring(259, L'a')},
        {"failed query", {false, REGTYPE_SZ, Utf16(u"Deutsch\0"s).bytes}, std::nullopt},
        {"binary", Utf16(u"Deutsch\0"s, REGTYPE_BINARY), std::nullopt},
        {"dword", Dword(0x41), std::nullopt},
        {"empty", Utf16(u""), std::nullopt},
        {"lone NUL", Utf16(u"\0"s), std::nullopt},
        {"starts with NUL", Utf16(u"\0x\0"s), std::nullopt},
        {"no closing NUL", Utf16(u"Deutsch"), std::nullopt},
        {"odd byte count", {true, REGTYPE_SZ, {'x', 0, 0}}, std::nullopt},
        {"longer than 520 bytes", Utf16(std::u16string(260, u'a') + u'\0'), std::nullopt},
        {"parent folder", Utf16(u"..\\Deutsch\0"s), std::nullopt},
        {"dots inside", Utf16(u"a..b\0"s), std::nullopt},
        {"backslash", Utf16(u"sub\\Deutsch\0"s), std::nullopt},
        {"slash", Utf16(u"sub/Deutsch\0"s), std::nullopt},
        {"drive", Utf16(u"C:Deutsch\0"s), std::nullopt},
        {"stream", Utf16(u"Deutsch:alt\0"s), std::nullopt},
        {"single dot is fine", Utf16(u"pt.BR\0"s), L"pt.BR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageNameFromRegistry(c.stored.Value()), c.expected);
    }
}

TEST(LanguageName, NonAsciiUnitsSurvive) {
    using namespace std::string_literals;
    // Units above 0x7F come back unchanged rather than narrowed.
    const auto name = LanguageNameFromRegistry(Utf16(u"\u010Ce\u0161tina\0"s).Value());
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, L"\u010Ce\u0161tina");
}

// The path is quoted so its spaces survive, then /startup is appended. StringValueBytes counts
// UTF-16 bytes including the closing NUL, so 7 characters need (7 + 1) * 2 = 16.
TEST(Autostart, QuotedPathThenStartup) {
    EXPECT_EQ(AutostartCommand(L"C:\\Program Files\\Quorvex\\Quorvex.exe"),
              L"\"C:\\Program Files\\Quorvex\\Quorvex.exe\" /startup");
    EXPECT_EQ(StringValueBytes(0), 2u);
    EXPECT_EQ(StringValueBytes(7), 16u);
}

}  // namespace
}  // namespace qv
