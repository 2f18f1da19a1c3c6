#include "core/FormatCheck.h"

#include <cwchar>
#include <iterator>

namespace qv {
namespace {

constexpr std::wstring_view kFlags = L"-+ #0";
constexpr std::wstring_view kSignedTypes = L"di";
constexpr std::wstring_view kIntegerTypes = L"diuoxX";
// Two-digit width and precision keep every result short.
constexpr int kMostDigits = 2;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Skips up to `most` digits; false when more follow.
bool SkipDigits(std::wstring_view s, size_t& pos, int most) {
    int n = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        if (++n > most) return false;
        ++pos;
    }
    return true;
}

// The length of the integer conversion that starts with the '%' at `start`
// ("%-3d" gives 4), or 0 when what follows is not one.
size_t IntegerConversionLength(std::wstring_view s, size_t start) {
    size_t pos = start + 1;
    while (pos < s.size() && kFlags.find(s[pos]) != std::wstring_view::npos) ++pos;
    if (!SkipDigits(s, pos, kMostDigits)) return 0;
    if (pos < s.size() && s[pos] == L'.') {
        ++pos;
        if (!SkipDigits(s, pos, kMostDigits)) return 0;
    }
    if (pos >= s.size() || kIntegerTypes.find(s[pos]) == std::wstring_view::npos) return 0;
    return pos + 1 - start;
}

bool IsPercentSign(std::wstring_view s, size_t pos) {
    return s[pos] == L'%' && pos + 1 < s.size() && s[pos + 1] == L'%';
}

std::wstring FormatOne(std::wstring_view conversion, int value) {
    const std::wstring spec(conversion);
    // Flags repeat freely, but width and precision have at most two digits:
    // no result comes near this size.
    wchar_t text[256];
    const bool isSigned = kSignedTypes.find(conversion.back()) != std::wstring_view::npos;
    const int n = isSigned ? std::swprintf(text, std::size(text), spec.c_str(), value)
                           : std::swprintf(text, std::size(text), spec.c_str(), static_cast<unsigned>(value));
    return n < 0 ? spec : std::wstring(text, static_cast<size_t>(n));
}

}  // namespace

bool IsIntegerFormat(std::wstring_view format, int maxConversions) {
    int conversions = 0;
    for (size_t pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != L'%') continue;
        if (IsPercentSign(format, pos)) {
            ++pos;
            continue;
        }
        const size_t length = IntegerConversionLength(format, pos);
        if (length == 0 || ++conversions > maxConversions) return false;
        pos += length - 1;
    }
    return true;
}

std::wstring FormatIntegers(std::wstring_view format, std::initializer_list<int> values) {
    std::wstring out;
    auto next = values.begin();
    for (size_t pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != L'%') {
            out += format[pos];
            continue;
        }
        if (IsPercentSign(format, pos)) {
            out += L'%';
            ++pos;
            continue;
        }
        const size_t length = IntegerConversionLength(format, pos);
        if (length == 0 || next == values.end()) {
            out += format[pos];
            continue;
        }
        out += FormatOne(format.substr(pos, length), *next++);
        pos += length - 1;
    }
    return out;
}

}  // namespace qv
