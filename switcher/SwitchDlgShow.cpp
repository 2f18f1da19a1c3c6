// Showing and hiding the switcher, and the commands that drive it.
#include "switcher/SwitchDlg.h"

#include <wtsapi32.h>

#include "app/Hooks.h"
#include "app/SwitchApp.h"
#include "core/Options.h"
#include "core/OwnerRoot.h"
#include "core/Selection.h"
#include "kit/Geometry.h"

namespace {

// The index of the task the foreground window belongs to, or -1.
int ForegroundTask(const CTaskList& list) {
    HWND f = ::GetForegroundWindow();
    if (!::IsWindow(f)) return -1;
    const qv::WindowId root = qv::OwnerRoot(ToWindowId(f), ToWindowId(::GetShellWindow()), [](qv::WindowId w) {
        return ToWindowId(::GetWindow(ToHwnd(w), GW_OWNER));
    });
    std::vector<qv::WindowId> owners;
    owners.reserve(list.m_arrTasks.size());
    for (const TASKINFO& task : list.m_arrTasks) owners.push_back(ToWindowId(task.hwndOwner));
    const bool appWindow = (::GetWindowLongPtrW(f, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
    return qv::FindForegroundTask(owners, ToWindowId(f), root, appWindow);
}

}  // namespace

void CSwitchDlg::ShowSwitcher(int code) {
    if (m_bSessionLocked) {
        HideSwitcher();
        return;
    }
    if (m_bVisible) {
        MoveSelection(code == qv::SWITCH_PREV || code == qv::SWITCH_PREV_WIN ? -1 : +1);
        return;
    }

    m_taskList.Refresh();
    const int n = static_cast<int>(m_taskList.m_arrTasks.size());
    if (n == 0) {
        m_taskList.Clear();
        return;
    }

    const int foregroundTask = code == qv::SWITCH_SHOW ? -1 : ForegroundTask(m_taskList);
    const int start = qv::StartIndex(static_cast<unsigned>(code), n, foregroundTask);

    FillTaskPanel();
    SelectTask(start);
    UpdateWindowSize();

    m_bVisible = TRUE;
    // The backdrop first, so that the switcher never shows without it.
    PlaceBackdrop();
    ::ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
    ::SetFocus(m_taskPanel.hwnd());

    if (!theApp.m_hMouseHook)
        theApp.m_hMouseHook = ::SetWindowsHookExW(WH_MOUSE_LL, LowLevelMouseProc, theApp.m_hInstance, 0);
}

void CSwitchDlg::HideSwitcher() {
    if (!m_bVisible) return;
    if (theApp.m_hMouseHook) {
        ::UnhookWindowsHookEx(theApp.m_hMouseHook);
        theApp.m_hMouseHook = nullptr;
    }
    m_bVisible = FALSE;
    ::ShowWindow(hwnd(), SW_HIDE);
    m_taskList.Clear();
    m_taskPanel.RemoveAllGroups(false);
    m_imageList.reset();
    UnregisterThumbnails(0, 17);
    m_nCurMonitor = -1;
}

void CSwitchDlg::OnWindowPosChanging(WINDOWPOS* pos) {
    // The modal loop shows the dialog when it first goes idle; only
    // ShowSwitcher may really show it.
    if (!m_bVisible) pos->flags &= ~SWP_SHOWWINDOW;
    Default();
}

void CSwitchDlg::OnOK() { ActivateTaskOrHide(FocusedTask()); }

void CSwitchDlg::ActivateTaskOrHide(int task) {
    // The activated window takes the activation and so hides the switcher.
    // A task that is gone, does not answer or was refused the foreground
    // takes nothing: the switcher hides all the same.
    if (!m_taskList.ActivateTask(task) || ::GetForegroundWindow() == hwnd()) HideSwitcher();
}

void CSwitchDlg::OnCancel() { HideSwitcher(); }

void CSwitchDlg::OnExit() {
    HideSwitcher();
    EndDialog(0);
    // The command may come while a dialog or message box of ours runs its
    // own loop (the settings, an update question): the quit message ends
    // each of those loops in turn, so the program ends now and not when the
    // user happens to close them.
    ::PostQuitMessage(0);
}

LRESULT CSwitchDlg::OnSwitcherCommand(WPARAM code, LPARAM lParam) {
    const DWORD bits = static_cast<DWORD>(lParam);
    switch (code) {
    case qv::SWITCH_REMOTE:
        if (bits & qv::CMDLINE_EXIT) {
            OnExit();
        } else if (bits & qv::CMDLINE_ESCAPE) {
            OnCancel();
        } else if (bits & qv::CMDLINE_SETTINGS) {
            OnSettings();
        } else {
            ShowSwitcher(bits & qv::CMDLINE_PREV ? qv::SWITCH_PREV : qv::SWITCH_NEXT);
        }
        break;
    case qv::SWITCH_NEXT:
    case qv::SWITCH_PREV:
    case qv::SWITCH_NEXT_WIN:
    case qv::SWITCH_PREV_WIN:
        if ((bits & qv::SWITCH_FROM_WHEEL) && !m_bVisible) break;
        ShowSwitcher(static_cast<int>(code));
        break;
    case qv::SWITCH_ACTIVATE:
        OnOK();
        break;
    case qv::SWITCH_CANCEL:
        OnCancel();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CSwitchDlg::OnSessionChange(WPARAM event, LPARAM session) {
    if (event == WTS_SESSION_LOCK) {
        m_bSessionLocked = TRUE;
        HideSwitcher();
    } else if (event == WTS_SESSION_UNLOCK) {
        m_bSessionLocked = FALSE;
    }
    return 0;
}
