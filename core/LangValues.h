// How the values of language-file properties are read: integers, the
// position rectangle and texts with their escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Signed 32-bit decimal: leading blanks, one sign, then digits up to the
// first other character. No digits give 0; a value out of range is clamped.
// No hexadecimal: "0x50020000" reads as 0.
int32_t ReadLangInteger(std::wstring_view text);

struct LangRect {
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const LangRect& o) const { return x == o.x && y == o.y && cx == o.cx && cy == o.cy; }
};

// Four numbers, each optionally signed and decimal, hexadecimal (0x) or
// octal (leading 0), separated by commas that follow their number directly;
// blanks may stand before a number. Nothing when fewer than four can be
// read. Out-of-range numbers are clamped to 32 bits.
std::optional<LangRect> ReadLangRect(std::wstring_view text);

// Resolves \n, \r, \t and \\; any other backslash stays as written.
std::wstring ResolveLangEscapes(std::wstring_view text);

}  // namespace qv
