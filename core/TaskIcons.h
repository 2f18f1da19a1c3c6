// Which large and small icon a task shows: the window's own answers, its
// class icons, the shell's icons of its executable, or the system's default.
#pragma once

#include <string>

#include "core/TaskPlatform.h"

namespace qv {

struct TaskIcons {
    IconId big = 0;
    IconId small = 0;  // never 0 unless big is 0 too
};

// Asks hwnd (a task's owner root) for its icons. A window that fails a
// request while hung is sent nothing more. path is its process's image path,
// possibly empty.
TaskIcons GetWindowIcons(TaskPlatform& platform, WindowId hwnd, const std::wstring& path);

}  // namespace qv
