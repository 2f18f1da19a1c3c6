// The rules of the task list: which top-level windows make a task, how they
// group under their owner root, which application runs each task, and how a
// ghost window takes over the task of the hung window it stands for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ProgramFacts.h"
#include "core/TaskIcons.h"
#include "core/TaskPlatform.h"
#include "core/WindowSnapshot.h"

namespace qv {

constexpr int TASK_MAX_WINDOWS = 16;
constexpr size_t TASK_MAX_TITLE = 255;

struct TaskRecord {
    WindowId hwndOwner = 0;                 // owner root; windows group by it
    WindowId hwnds[TASK_MAX_WINDOWS] = {};  // in z-order; the first one made the task
    int nWindows = 0;
    bool bGhost = false;
    uint32_t dwProcessId = 0;
    int appIndex = 0;
    int monitorIndex = -1;
    std::wstring title;
    IconId hIconBig = 0;
    IconId hIconSmall = 0;
};

struct AppInfo {
    std::wstring path;  // empty when the process could not be read
    std::wstring description;
};

// Builds one refresh's tasks. The application table lives outside so that the
// caller's own table is the one filled. With program facts, descriptions and
// the shell's icons come from them and are kept across refreshes; their icons
// stay theirs.
class TaskModel {
public:
    TaskModel(TaskPlatform& platform, std::vector<AppInfo>& apps, ProgramFacts* facts = nullptr);
    TaskModel(const TaskModel&) = delete;
    TaskModel& operator=(const TaskModel&) = delete;

    // The basics of the refresh's windows read ahead; the model takes from
    // it what it holds and asks the platform the rest. It must outlive the
    // refresh, which lets go of it at TakeTasks.
    void UseSnapshot(const WindowSnapshot* snapshot) { m_snapshot = snapshot; }

    // One top-level window, in z-order from the top. Filters it, then adds it
    // to its owner root's task or starts a new task.
    void AddWindow(WindowId hwnd);

    // The index of the process's entry in the application table, appended when
    // no entry has the same path (compared without regard to case).
    int FindOrAddApp(uint32_t processId);

    // Gives each ghost task the process and application of the first task whose
    // title begins the ghost's title, and drops that task and its icons.
    void MergeGhosts();

    std::vector<TaskRecord>& Tasks() { return m_tasks; }
    // Hands the tasks (and the ownership of their icons, but for those of
    // the program facts) to the caller, and ends the refresh.
    std::vector<TaskRecord> TakeTasks();

private:
    // The snapshot's reading where it has one, else the platform's answer.
    const WindowBasics* Known(WindowId hwnd) const { return m_snapshot ? m_snapshot->Find(hwnd) : nullptr; }
    uint32_t StyleOf(WindowId hwnd);
    std::optional<Rect> RectOf(WindowId hwnd);
    uint32_t ExStyleOf(WindowId hwnd);
    WindowId OwnerOf(WindowId hwnd);
    std::wstring TextOf(WindowId hwnd);

    WindowId OwnerRoot(WindowId hwnd);
    int AppIndexOf(WindowId root, uint32_t processId);
    int FindOrAddAppOfPath(std::wstring path);
    const std::wstring& ClassNameOf(WindowId hwnd);
    uint32_t ProcessIdOf(WindowId hwnd);
    std::wstring TaskTitle(WindowId root, WindowId hwnd);
    std::wstring DescribeApp(const std::wstring& path);
    bool IsIconHeld(IconId icon) const;

    TaskPlatform& m_platform;
    std::vector<AppInfo>& m_apps;
    ProgramFacts* m_facts;
    std::vector<TaskRecord> m_tasks;
    // For the refresh in progress only.
    ShellIconCache m_shellIcons;
    std::optional<WindowId> m_shellWindow;
    std::map<uint32_t, int> m_appOfProcess;
    const WindowSnapshot* m_snapshot = nullptr;

    // What a window cannot change in its life, its class, its process and
    // that process's image path, kept for the windows seen in the last
    // refresh.
    struct WindowFacts {
        std::optional<std::wstring> className;
        std::optional<uint32_t> processId;
        std::optional<std::wstring> imagePath;
        unsigned seenIn = 0;
    };
    WindowFacts& FactsOf(WindowId hwnd);
    std::map<WindowId, WindowFacts> m_windows;
    unsigned m_refresh = 1;
};

}  // namespace qv
