// The version text on the product's server: its four numbers, the
// comparison with the version of this build, and the packed form that
// travels in the update result message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

struct Version {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t revision = 0;
};

inline bool operator==(const Version& a, const Version& b) {
    return a.major == b.major && a.minor == b.minor && a.build == b.build && a.revision == b.revision;
}
inline bool operator!=(const Version& a, const Version& b) { return !(a == b); }

// The version of this build, which the server's version is compared with.
constexpr Version BUILT_IN_VERSION{3, 9, 0, 0};

// Only this many bytes of the version file are read.
constexpr size_t VERSION_TEXT_MAX = 31;

// Reads four decimal numbers out of at most the first VERSION_TEXT_MAX bytes
// of the text (a NUL ends it earlier). The first number may have leading
// white space and a sign; each later one starts at the next digit, so it is
// never negative. Values beyond 32 bits are clamped; missing numbers are 0.
Version ParseVersion(std::string_view text);

// Whether `v` is greater than `than`, the numbers compared from major to
// revision as signed values.
bool IsNewer(const Version& v, const Version& than = BUILT_IN_VERSION);

// Each number cut to its low 8 bits: major in bits 24-31, minor in 16-23,
// build in 8-15 and revision in 0-7.
uint32_t PackVersion(const Version& v);
// The four bytes of a packed version (each 0 to 255).
Version UnpackVersion(uint32_t packed);

}  // namespace qv
