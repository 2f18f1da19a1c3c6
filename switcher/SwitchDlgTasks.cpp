// The task commands: close, terminate, minimize, maximize, restore and run
// the selected task, from the buttons, the Task popup and F4 to F9; the
// close watch that rebuilds the list once a closed task has gone; the Task
// popup of a right click in the panel.
#include "switcher/SwitchDlg.h"

#include <shellapi.h>

#include "core/CloseWatch.h"
#include "core/Options.h"
#include "core/TaskCommands.h"
#include "kit/Geometry.h"
#include "kit/Handle.h"
#include "kit/PopupMenu.h"
#include "res/resource.h"

static_assert(qv::SYSCMD_MINIMIZE == SC_MINIMIZE && qv::SYSCMD_MAXIMIZE == SC_MAXIMIZE &&
              qv::SYSCMD_CLOSE == SC_CLOSE && qv::SYSCMD_RESTORE == SC_RESTORE);

namespace {

// The Task popup's place in menu 128.
constexpr int kTaskPopup = 2;

class Win32TaskActions final : public qv::TaskActions {
public:
    void PostSysCommand(qv::WindowId window, uint32_t code) override {
        ::PostMessageW(ToHwnd(window), WM_SYSCOMMAND, code, 0);
    }

    uint32_t ShellProcessId() override {
        DWORD pid = 0;
        HWND shell = ::GetShellWindow();
        if (shell) ::GetWindowThreadProcessId(shell, &pid);
        return pid;
    }

    bool TerminateProcess(uint32_t processId) override {
        const kit::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, processId));
        return process && ::TerminateProcess(process.get(), 0xFFFFFFFF);
    }
};

}  // namespace

int CSwitchDlg::SelectedTask() const {
    const int i = FocusedTask();
    return i >= 0 && i < static_cast<int>(m_taskList.m_arrTasks.size()) ? i : -1;
}

bool CSwitchDlg::OnTaskCommand(WORD id) {
    switch (id) {
    case IDC_CLOSE:
    case ID_TASK_CLOSE:
        OnTaskClose();
        return true;
    case IDC_TERMINATE:
    case ID_TASK_TERMINATE:
        OnTaskTerminate();
        return true;
    case IDC_RUN:
    case ID_TASK_RUN:
        OnTaskRun();
        return true;
    case ID_TASK_MINIMIZE:
        OnTaskMinimize();
        return true;
    case ID_TASK_MAXIMIZE:
        OnTaskMaximize();
        return true;
    case ID_TASK_RESTORE:
        OnTaskRestore();
        return true;
    default:
        return false;
    }
}

void CSwitchDlg::OnTaskClose() {
    const int i = SelectedTask();
    if (i >= 0) {
        Win32TaskActions().PostSysCommand(ToWindowId(m_taskList.m_arrTasks[i].hwndOwner), qv::SYSCMD_CLOSE);
        StartCloseWatch(i);
    }
    ::SetFocus(m_taskPanel.hwnd());
}

void CSwitchDlg::OnTaskTerminate() {
    const int i = SelectedTask();
    if (i >= 0) {
        const TASKINFO& task = m_taskList.m_arrTasks[i];
        Win32TaskActions actions;
        qv::TerminateTask(actions, ToWindowId(task.hwndOwner), task.dwProcessId);
        StartCloseWatch(i);
    }
    ::SetFocus(m_taskPanel.hwnd());
}

void CSwitchDlg::OnTaskRun() {
    const int i = SelectedTask();
    if (i < 0) return;
    const auto& apps = m_taskList.m_arrApps;
    const int app = m_taskList.m_arrTasks[i].appIndex;
    if (app < 0 || app >= static_cast<int>(apps.size())) return;
    // Without an image path the shell would open whatever an empty name
    // means to it; nothing is started then.
    const std::wstring& path = apps[app].path;
    if (path.empty()) return;
    ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

void CSwitchDlg::OnTaskMinimize() { PostWindowCommand(SC_MINIMIZE); }
void CSwitchDlg::OnTaskMaximize() { PostWindowCommand(SC_MAXIMIZE); }
void CSwitchDlg::OnTaskRestore() { PostWindowCommand(SC_RESTORE); }

void CSwitchDlg::PostWindowCommand(UINT code) {
    const int i = SelectedTask();
    if (i >= 0) {
        Win32TaskActions().PostSysCommand(ToWindowId(m_taskList.m_arrTasks[i].hwndOwner), code);
        // The window takes its new placement in its own time: the preview
        // follows once, after the last of several quick commands.
        ::SetTimer(hwnd(), qv::TIMER_PREVIEW_REFRESH, 100, nullptr);
    }
    ::SetFocus(m_taskPanel.hwnd());
}

void CSwitchDlg::StartCloseWatch(int nTask) {
    m_nClosingTask = nTask;
    m_nClosePolls = 0;
    if (!CheckClosedTask()) ::SetTimer(hwnd(), qv::TIMER_CLOSE_POLL, qv::CLOSE_POLL_PERIOD_MS, nullptr);
}

BOOL CSwitchDlg::CheckClosedTask() {
    const auto& tasks = m_taskList.m_arrTasks;
    const qv::CloseCheck check =
        qv::CheckClosing(m_nClosingTask, static_cast<int>(tasks.size()), [&tasks](int i) {
            HWND owner = tasks[i].hwndOwner;
            return ::IsWindow(owner) && ::IsWindowVisible(owner);
        });
    switch (check) {
    case qv::CloseCheck::StillThere:
        return FALSE;
    case qv::CloseCheck::Gone:
        // The list is not rebuilt between polls, so the index names the same
        // task record for the whole watch.
        m_taskList.Refresh();
        FillTaskPanel();
        return TRUE;
    case qv::CloseCheck::Over:
        break;
    }
    return TRUE;
}

void CSwitchDlg::OnTaskTimer(UINT_PTR id) {
    if (id == qv::TIMER_CLOSE_POLL) {
        if (qv::CloseWatchTick(m_nClosingTask, m_nClosePolls, [this] { return CheckClosedTask() != FALSE; }))
            ::KillTimer(hwnd(), qv::TIMER_CLOSE_POLL);
    } else if (id == qv::TIMER_PREVIEW_REFRESH) {
        ::KillTimer(hwnd(), qv::TIMER_PREVIEW_REFRESH);
        ShowPreview(FocusedTask());
    }
}

LRESULT CSwitchDlg::OnTaskPopup(const kit::TaskPanel::Item* item) {
    // Only for the item the panel has just focused for the click.
    if (!item || item != m_taskPanel.GetFocusedItem()) return 1;
    kit::PopupMenu popup(IDR_MAINFRAME, kTaskPopup);
    if (!popup) return 0;
    POINT pt{};
    ::GetCursorPos(&pt);
    // A chosen command arrives as WM_COMMAND and acts on the focused task.
    TrackOwnPopup(popup, pt, TPM_RIGHTBUTTON | TPM_VERTICAL, nullptr);
    return 1;
}
