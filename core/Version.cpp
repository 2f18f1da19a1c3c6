#include "core/Version.h"

#include <limits>

namespace qv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer at `pos` as the C library's strtol reads it: leading
// white space, one sign, the digits up to the first non-digit, clamped to
// 32 bits. Without digits the value is 0 and `pos` does not move.
int32_t ReadInteger(std::string_view text, size_t& pos) {
    size_t p = pos;
    while (p < text.size() && IsSpace(text[p])) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size() || !IsDigit(text[p])) return 0;

    // Counted in the negative range, which is one larger.
    constexpr int64_t kLimit = -int64_t{std::numeric_limits<int32_t>::min()};
    int64_t magnitude = 0;
    for (; p < text.size() && IsDigit(text[p]); ++p) {
        if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[p] - '0');
    }
    pos = p;
    if (negative) return magnitude >= kLimit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-magnitude);
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
}

void SkipToDigit(std::string_view text, size_t& pos) {
    while (pos < text.size() && !IsDigit(text[pos])) ++pos;
}

}  // namespace

Version ParseVersion(std::string_view text) {
    text = text.substr(0, VERSION_TEXT_MAX);
    text = text.substr(0, text.find('\0'));

    Version v;
    size_t pos = 0;
    for (int32_t* number : {&v.major, &v.minor, &v.build, &v.revision}) {
        *number = ReadInteger(text, pos);
        SkipToDigit(text, pos);
    }
    return v;
}

bool IsNewer(const Version& v, const Version& than) {
    if (v.major != than.major) return v.major > than.major;
    if (v.minor != than.minor) return v.minor > than.minor;
    if (v.build != than.build) return v.build > than.build;
    return v.revision > than.revision;
}

uint32_t PackVersion(const Version& v) {
    auto byte = [](int32_t n) { return static_cast<uint32_t>(n) & 0xFFu; };
    return byte(v.major) << 24 | byte(v.minor) << 16 | byte(v.build) << 8 | byte(v.revision);
}

Version UnpackVersion(uint32_t packed) {
    return {static_cast<int32_t>(packed >> 24), static_cast<int32_t>((packed >> 16) & 0xFF),
            static_cast<int32_t>((packed >> 8) & 0xFF), static_cast<int32_t>(packed & 0xFF)};
}

}  // namespace qv
