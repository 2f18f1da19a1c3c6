// The caption of a task's row: the start of its window title, which is kept
// whole as the row's tooltip.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

// Captions hold at most this many UTF-16 units of the title.
constexpr size_t MAX_CAPTION_UNITS = 50;

// The first MAX_CAPTION_UNITS units of `title`, one fewer where the cut would
// fall between the two halves of a surrogate pair: half a character would be
// drawn as a box. `title` holds UTF-16 units whatever the width of wchar_t.
std::wstring CaptionOfTitle(const std::wstring& title);

}  // namespace qv
