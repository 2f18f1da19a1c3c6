// Which large and small icon a task shows: the window's own answers, its
// class icons, the shell's icons of its executable, or the system's default.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/ProgramFacts.h"
#include "core/TaskPlatform.h"

namespace qv {

struct TaskIcons {
    IconId big = 0;
    IconId small = 0;  // never 0 unless big is 0 too
};

// The shell's icons of executables, asked once per path and size within one
// refresh. The shell is by far the slowest source of icons (it is the only
// one for other programs' windows under some systems), and a desktop often
// shows many windows of one program: tasks of one program then share the
// handles, which the task list releases once. With program facts the icons
// are asked of them, which keep them across refreshes.
class ShellIconCache {
public:
    explicit ShellIconCache(ProgramFacts* facts = nullptr) : m_facts(facts) {}
    std::optional<IconId> Get(TaskPlatform& platform, const std::wstring& path, bool small);
    void Clear() { m_icons.clear(); }

private:
    ProgramFacts* m_facts;
    std::map<std::pair<std::wstring, bool>, std::optional<IconId>> m_icons;
};

// Asks hwnd (a task's owner root) for its icons. A window that fails a
// request while hung is sent nothing more. path is its process's image path,
// possibly empty. With a cache, the shell's icons come from it.
TaskIcons GetWindowIcons(TaskPlatform& platform, WindowId hwnd, const std::wstring& path,
                         ShellIconCache* shellIcons = nullptr);

}  // namespace qv
