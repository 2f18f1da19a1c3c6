// Whether a translated text may be used as a printf-style format string.
#pragma once

#include <string_view>

namespace qv {

// True when every conversion of `format` reads one int argument (d, i, u,
// o, x or X, with flags and at most two-digit width and precision, no
// length modifier, no '*' and no '$') and there are at most
// `maxConversions` of them; "%%" is plain text. Anything else could make
// the formatter read or write memory it was not given.
bool IsIntegerFormat(std::wstring_view format, int maxConversions);

}  // namespace qv
