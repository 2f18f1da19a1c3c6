/*
 * Builds the switchable tasks of the desktop and keeps them in three public tables. Refresh
 * empties the tables, fills m_arrMonitors through EnumMonitorsProc and collects the top-level
 * windows in z-order through EnumTaskWindowsProc. It then reads a snapshot of those windows, hands
 * each window to the task model in the same order, merges ghosts, and copies the model's records
 * into m_arrTasks. ActivateTask and GetTaskMonitor take indices into the tables of the last
 * Refresh. Clear destroys the icon handles the records carry and runs before every rebuild and in
 * the destructor.
 */
#include "tasks/TaskList.h"

#include <algorithm>
#include <unordered_set>

#include "kit/Foreground.h"
#include "core/TaskIcons.h"
#include "core/TaskPlacement.h"
#include "kit/WinVersion.h"

// Set by the first CTaskList built on Windows Vista or later and read by
// Win32TaskPlatform::ProcessImagePath; later lists find it set and load nothing.
PFN_QUERY_FULL_PROCESS_IMAGE_NAME g_pfnQueryFullProcessImageName = nullptr;

namespace {

// Copies only the first nWindows window handles, so the rest of hwnds stays null. The icon handles
// pass to the TASKINFO as they are, and from then on Clear destroys them.
TASKINFO ToTaskInfo(const qv::TaskRecord& record) {
    TASKINFO task;
    task.hwndOwner = ToHwnd(record.hwndOwner);
    task.nWindows = record.nWindows;
    for (int i = 0; i < record.nWindows; ++i) task.hwnds[i] = ToHwnd(record.hwnds[i]);
    task.bGhost = record.bGhost;
    task.dwProcessId = record.dwProcessId;
    task.appIndex = record.appIndex;
    task.monitorIndex = record.monitorIndex;
    task.title = record.title;
    task.hIconBig = ToHicon(record.hIconBig);
    task.hIconSmall = ToHicon(record.hIconSmall);
    return task;
}

}  // namespace

CTaskList::CTaskList() : CTaskList(std::make_unique<Win32TaskPlatform>(), nullptr) {}

CTaskList::CTaskList(Win32TaskPlatform& platform) : CTaskList(nullptr, &platform) {}

// Members are initialised in declaration order, and m_ownPlatform comes before m_platform, so
// *m_ownPlatform already exists when m_platform binds to it. m_platform is in turn bound before
// m_facts and m_model, which are built on it.
CTaskList::CTaskList(std::unique_ptr<Win32TaskPlatform> own, Win32TaskPlatform* platform)
    : m_ownPlatform(std::move(own)),
      m_platform(platform ? *platform : *m_ownPlatform),
      m_facts(m_platform),
      m_model(m_platform, m_arrApps, &m_facts) {
    // Version 6.0 is Windows Vista; below it the pointer stays null and image paths come from
    // module enumeration.
    if (kit::IsWindowsVersionOrLater(6, 0) && !g_pfnQueryFullProcessImageName) {
        // kernel32 is never unloaded; the handle needs no release.
        if (HMODULE kernel32 = ::LoadLibraryW(L"kernel32.dll")) {
            g_pfnQueryFullProcessImageName = reinterpret_cast<PFN_QUERY_FULL_PROCESS_IMAGE_NAME>(
                ::GetProcAddress(kernel32, "QueryFullProcessImageNameW"));
        }
    }
}

// Clearing here destroys the icons of the last refresh with the list.
CTaskList::~CTaskList() { Clear(); }

// The snapshot is read before the model walks the windows. The windows are handed over in
// enumeration order, so the tasks come out in z-order. The snapshot is emptied afterwards, so that
// it holds nothing between refreshes.
void CTaskList::Refresh() {
    Clear();
    ::EnumDisplayMonitors(nullptr, nullptr, EnumMonitorsProc, reinterpret_cast<LPARAM>(this));
    std::vector<qv::WindowId> windows;
    ::EnumDesktopWindows(nullptr, EnumTaskWindowsProc, reinterpret_cast<LPARAM>(&windows));
    m_snapshot.Read(m_platform, windows, &m_helper);
    m_model.UseSnapshot(&m_snapshot);
    for (qv::WindowId hwnd : windows) m_model.AddWindow(hwnd);
    m_model.MergeGhosts();
    std::vector<qv::TaskRecord> tasks = m_model.TakeTasks();
    m_arrTasks.reserve(tasks.size());
    for (const qv::TaskRecord& record : tasks) m_arrTasks.push_back(ToTaskInfo(record));
    m_snapshot.Clear();
}

// The list owns every icon handle it stores, whoever created it: handles of
// other processes and the shared system icon are destroyed too, and those
// calls simply fail. Tasks of one program can share the shell's icons, so
// each handle is destroyed once; the shell's icons the program facts keep
// are theirs to destroy.
void CTaskList::Clear() {
    // Two tasks may hold the same handle. For example, if task A has big icon X and small icon Y
    // and task B also has big icon X, then X is destroyed only once.
    std::unordered_set<HICON> destroyed;
    for (TASKINFO& task : m_arrTasks) {
        for (HICON icon : {task.hIconBig, task.hIconSmall})
            if (!m_facts.Owns(ToIconId(icon)) && destroyed.insert(icon).second) m_platform.DestroyIcon(ToIconId(icon));
    }
    // Swapping with an empty vector frees the storage as well as the elements.
    std::vector<TASKINFO>().swap(m_arrTasks);
    std::vector<APPINFO>().swap(m_arrApps);
    std::vector<MONITORINFO>().swap(m_arrMonitors);
}

int CTaskList::FindOrAddApp(DWORD dwProcessId) { return m_model.FindOrAddApp(dwProcessId); }

// The window count is clamped so that a bad nWindows cannot read past hwnds. Each of the three
// foreground outcomes is followed by TRUE, so TRUE means only that a target window was found.
BOOL CTaskList::ActivateTask(int nTask) {
    if (nTask < 0 || nTask >= static_cast<int>(m_arrTasks.size())) return FALSE;
    const TASKINFO& task = m_arrTasks[nTask];
    qv::WindowId windows[qv::TASK_MAX_WINDOWS];
    const int count = std::clamp(task.nWindows, 0, qv::TASK_MAX_WINDOWS);
    for (int i = 0; i < count; ++i) windows[i] = ToWindowId(task.hwnds[i]);

    HWND target = ToHwnd(qv::FindActivationTarget(m_platform, ToWindowId(task.hwndOwner), windows, count));
    if (!target) return FALSE;
    switch (ForceForeground(target, TRUE)) {
    case ForegroundOutcome::Won: break;
    case ForegroundOutcome::NotAnswering: SwitchToUnansweringWindow(target); break;
    default: ::SwitchToThisWindow(target, TRUE); break;
    }
    return TRUE;
}

// Takes the last of the task's windows, or the owner when it has none. The rectangles are passed
// in m_arrMonitors order, so the result indexes that table.
int CTaskList::GetTaskMonitor(int nTask) {
    if (nTask < 0 || nTask >= static_cast<int>(m_arrTasks.size())) return 0;
    const TASKINFO& task = m_arrTasks[nTask];
    std::vector<qv::Rect> monitors;
    monitors.reserve(m_arrMonitors.size());
    for (const MONITORINFO& monitor : m_arrMonitors) monitors.push_back(ToCoreRect(monitor.rcMonitor));
    const int count = std::clamp(task.nWindows, 0, qv::TASK_MAX_WINDOWS);
    HWND last = count > 0 ? task.hwnds[count - 1] : task.hwndOwner;
    return qv::FindTaskMonitor(m_platform, ToWindowId(task.hwndOwner), ToWindowId(last), monitors);
}

BOOL CALLBACK EnumTaskWindowsProc(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<qv::WindowId>*>(lParam)->push_back(ToWindowId(hwnd));
    return TRUE;
}

// A monitor whose information cannot be read is skipped, and enumeration goes on.
BOOL CALLBACK EnumMonitorsProc(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(hMonitor, &info)) reinterpret_cast<CTaskList*>(lParam)->m_arrMonitors.push_back(info);
    return TRUE;
}

// Uses a platform of its own for this single call; the caller gets the returned icon handles.
void GetWindowIcons(HWND hwnd, const std::wstring& path, HICON* phIconBig, HICON* phIconSmall) {
    Win32TaskPlatform platform;
    qv::TaskIcons icons = qv::GetWindowIcons(platform, ToWindowId(hwnd), path);
    *phIconBig = ToHicon(icons.big);
    *phIconSmall = ToHicon(icons.small);
}
