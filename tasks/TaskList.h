// The task model: the switchable tasks of the current desktop, the
// applications behind them and the display monitors, rebuilt by Refresh.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ProgramFacts.h"
#include "core/TaskModel.h"
#include "core/WindowSnapshot.h"
#include "tasks/Win32TaskPlatform.h"

// One task: the visible top-level windows that share one owner root.
struct TASKINFO {
    HWND hwndOwner = nullptr;
    HWND hwnds[qv::TASK_MAX_WINDOWS] = {};  // only the first nWindows are used
    int nWindows = 0;
    BOOL bGhost = FALSE;
    DWORD dwProcessId = 0;
    int appIndex = 0;
    int monitorIndex = -1;  // -1 until the preview asks GetTaskMonitor
    std::wstring title;
    // Not released by the record: CTaskList::Clear and the ghost merge
    // destroy them, but for the shell's icons the program facts keep.
    HICON hIconBig = nullptr;
    HICON hIconSmall = nullptr;
};

// One application: the image path of a process and the text shown for it.
using APPINFO = qv::AppInfo;

using PFN_QUERY_FULL_PROCESS_IMAGE_NAME = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);

// kernel32's QueryFullProcessImageNameW from Windows Vista on; NULL before,
// and then image paths come from module enumeration.
extern PFN_QUERY_FULL_PROCESS_IMAGE_NAME g_pfnQueryFullProcessImageName;

class CTaskList {
public:
    CTaskList();
    // Asks platform, which must outlive the list, instead of a platform of
    // its own: tests count the icons it makes and destroys.
    explicit CTaskList(Win32TaskPlatform& platform);
    ~CTaskList();
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    // Empties the list and builds it anew from the desktop.
    void Refresh();
    // Destroys every task icon the program facts do not keep and empties the
    // three tables.
    void Clear();
    // The index of the process's entry in m_arrApps, appended when new.
    int FindOrAddApp(DWORD dwProcessId);
    // Brings the task to the front. FALSE for an index out of range or a task
    // with no visible window left; TRUE otherwise, even if activation failed.
    BOOL ActivateTask(int nTask);
    // The index in m_arrMonitors of the monitor holding the task; 0 when there
    // is no better answer.
    int GetTaskMonitor(int nTask);

    std::vector<TASKINFO> m_arrTasks;  // in z-order
    std::vector<APPINFO> m_arrApps;
    std::vector<MONITORINFO> m_arrMonitors;

private:
    CTaskList(std::unique_ptr<Win32TaskPlatform> own, Win32TaskPlatform* platform);

    std::unique_ptr<Win32TaskPlatform> m_ownPlatform;
    Win32TaskPlatform& m_platform;
    // Each running program's description and shell icons, kept from one
    // refresh to the next while its file is unchanged.
    qv::ProgramFacts m_facts;
    qv::TaskModel m_model;  // fills m_arrApps; holds the tasks while a refresh runs
    // Each refresh reads the windows' basics on two threads before the
    // model walks them.
    qv::WindowSnapshot m_snapshot;
    qv::HelperThread m_helper;
};

// EnumDesktopWindows callback; lParam is the std::vector<qv::WindowId> that
// collects the windows in z-order. Always TRUE.
BOOL CALLBACK EnumTaskWindowsProc(HWND hwnd, LPARAM lParam);
// EnumDisplayMonitors callback; lParam is the CTaskList. Always TRUE.
BOOL CALLBACK EnumMonitorsProc(HMONITOR hMonitor, HDC hdc, LPRECT lprcMonitor, LPARAM lParam);
// The large and small icon of hwnd (a task's owner root); path is its
// process's image path, possibly empty. *phIconSmall is NULL only when
// *phIconBig is NULL too.
void GetWindowIcons(HWND hwnd, const std::wstring& path, HICON* phIconBig, HICON* phIconSmall);
