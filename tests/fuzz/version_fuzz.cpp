// The version parse over arbitrary bytes: it never reads past the text, it
// depends only on the first bytes it is allowed to read, later numbers are
// never negative, and the comparison and packing agree with the numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Version.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qv::Version v = qv::ParseVersion(text);

    Check(v == qv::ParseVersion(text.substr(0, qv::VERSION_TEXT_MAX)));
    Check(v.minor >= 0 && v.build >= 0 && v.revision >= 0);

    const qv::Version& b = qv::BUILT_IN_VERSION;
    const bool newer = v.major != b.major     ? v.major > b.major
                       : v.minor != b.minor   ? v.minor > b.minor
                       : v.build != b.build   ? v.build > b.build
                                              : v.revision > b.revision;
    Check(qv::IsNewer(v) == newer);
    Check(!(qv::IsNewer(v) && qv::IsNewer(b, v)));

    const qv::Version unpacked = qv::UnpackVersion(qv::PackVersion(v));
    Check(unpacked.major == (v.major & 0xFF) && unpacked.minor == (v.minor & 0xFF) &&
          unpacked.build == (v.build & 0xFF) && unpacked.revision == (v.revision & 0xFF));
    return 0;
}
