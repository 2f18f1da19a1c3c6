#include "core/FormatCheck.h"

namespace qv {
namespace {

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

}  // namespace

bool IsIntegerFormat(std::wstring_view format, int maxConversions) {
    int conversions = 0;
    for (size_t pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != L'%') continue;
        if (++pos >= format.size()) return false;
        if (format[pos] == L'%') continue;
        while (pos < format.size() && std::wstring_view(L"-+ #0").find(format[pos]) != std::wstring_view::npos) ++pos;
        if (!SkipDigits(format, pos, 2)) return false;
        if (pos < format.size() && format[pos] == L'.') {
            ++pos;
            if (!SkipDigits(format, pos, 2)) return false;
        }
        if (pos >= format.size() || std::wstring_view(L"diuoxX").find(format[pos]) == std::wstring_view::npos)
            return false;
        if (++conversions > maxConversions) return false;
    }
    return true;
}

}  // namespace qv
