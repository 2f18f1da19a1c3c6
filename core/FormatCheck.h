// Printf-style texts that a translation may bring: whether one is safe to
// format, and formatting it with integers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qv {

// True when every conversion of `format` reads one int argument (d, i, u,
// o, x or X, with flags and at most two-digit width and precision, no
// length modifier, no '*' and no '$') and there are at most
// `maxConversions` of them; "%%" is plain text. Anything else could make
// the formatter read or write memory it was not given.
bool IsIntegerFormat(std::wstring_view format, int maxConversions);

// Formats `format` as printf would with the integers in order, one for each
// conversion that IsIntegerFormat accepts, flags, width and precision
// included; "%%" gives one percent sign. Any other percent sequence, and a
// conversion past the given integers, stays as it is, so that any text is
// safe here.
std::wstring FormatIntegers(std::wstring_view format, std::initializer_list<int> values);

}  // namespace qv
