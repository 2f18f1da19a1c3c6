/*
 * Parses property values: a decimal integer, a four-number rectangle whose numbers follow the C
 * library's %i rules, and backslash escapes. Both number readers share ReadSign, ReadDigits and
 * Clamp: digits build up in a 64-bit magnitude that saturates at 2^40, and Clamp then fits sign
 * and magnitude into int32_t, so overlong input cannot overflow.
 */
#include "core/LangValues.h"

#include <limits>

namespace qv {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

int DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    // 99 exceeds every base used (8, 10 and 16), so any non-digit ends ReadDigits's loop.
    return 99;
}

int32_t Clamp(bool negative, uint64_t magnitude) {
    constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
    if (negative) {
        // kMax + 1 is allowed, so "-2147483648" gives INT32_MIN exactly, while "-3000000000" is
        // clamped to it.
        if (magnitude > kMax + 1) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    }
    return magnitude > kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

// Reads digits of `base` from text[pos]; the magnitude saturates well above
// the 32-bit range. Returns how many digits were read.
size_t ReadDigits(std::wstring_view text, size_t& pos, int base, uint64_t& magnitude) {
    // 2^40 lies far above the 32-bit range, so Clamp still sees an out-of-range value, and
    // magnitude * 16 + 15 stays far inside 64 bits.
    constexpr uint64_t kSaturated = uint64_t{1} << 40;
    size_t count = 0;
    for (; pos < text.size() && DigitValue(text[pos]) < base; ++pos, ++count) {
        magnitude = magnitude * base + DigitValue(text[pos]);
        if (magnitude > kSaturated) magnitude = kSaturated;
    }
    return count;
}

bool ReadSign(std::wstring_view text, size_t& pos) {
    // Consumes at most one sign and reports whether it was a minus; without a sign, pos does not
    // move.
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) return text[pos++] == L'-';
    return false;
}

// One number of a rectangle, as the C library's %i reads it.
std::optional<int32_t> ReadRectNumber(std::wstring_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const bool negative = ReadSign(text, pos);
    uint64_t magnitude = 0;
    // "0x1F" reads 31 and "010" reads 8. In "0x,", the x is not followed by a hex digit, so only
    // the 0 is read and pos stops at the x; the caller then finds no comma and fails. As the last
    // number, "09" reads 0 and the 9 is ignored.
    if (pos < text.size() && text[pos] == L'0') {
        // "0x" counts as a prefix only when a hexadecimal digit follows it;
        // otherwise the 0 alone is the number.
        if (pos + 2 < text.size() && (text[pos + 1] == L'x' || text[pos + 1] == L'X') &&
            DigitValue(text[pos + 2]) < 16) {
            pos += 2;
            ReadDigits(text, pos, 16, magnitude);
        } else {
            ++pos;
            ReadDigits(text, pos, 8, magnitude);
        }
    } else if (ReadDigits(text, pos, 10, magnitude) == 0) {
        return std::nullopt;
    }
    return Clamp(negative, magnitude);
}

}  // namespace

int32_t ReadLangInteger(std::wstring_view text) {
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const bool negative = ReadSign(text, pos);
    uint64_t magnitude = 0;
    // The digit count is ignored, so "" and "-" both give 0.
    ReadDigits(text, pos, 10, magnitude);
    return Clamp(negative, magnitude);
}

std::optional<LangRect> ReadLangRect(std::wstring_view text) {
    int32_t v[4];
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // The comma must come directly after the previous number: "1 ,2,3,4" fails while "1,
            // 2, 3, 4" reads. Any text after the fourth number is ignored.
            if (pos >= text.size() || text[pos] != L',') return std::nullopt;
            ++pos;
        }
        const std::optional<int32_t> n = ReadRectNumber(text, pos);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return LangRect{v[0], v[1], v[2], v[3]};
}

std::wstring ResolveLangEscapes(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no next character and is kept as written.
        if (text[i] == L'\\' && i + 1 < text.size()) {
            const wchar_t next = text[i + 1];
            // A result of 0 marks an unknown escape, so "\q" stays as two characters. For a
            // backslash, backslash, n, the pair gives one backslash, and the skip leaves the n
            // literal.
            const wchar_t resolved = next == L'n'    ? L'\n'
                                     : next == L'r'  ? L'\r'
                                     : next == L't'  ? L'\t'
                                     : next == L'\\' ? L'\\'
                                                     : 0;
            if (resolved) {
                out += resolved;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace qv
