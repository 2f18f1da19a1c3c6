/*
 * Cuts a window title to at most MAX_CAPTION_UNITS UTF-16 units without splitting a surrogate
 * pair.
 */
#include "core/Caption.h"

namespace qv {
namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::wstring CaptionOfTitle(const std::wstring& title) {
    size_t length = MAX_CAPTION_UNITS;
    if (title.size() <= length) return title;
    // A pair at units 49 and 50 would split, so only 49 are kept.
    if (IsHighSurrogate(title[length - 1]) && IsLowSurrogate(title[length])) --length;
    return title.substr(0, length);
}

}  // namespace qv
