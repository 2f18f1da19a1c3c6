// The selection, the switcher's keys, the wheel and the mouse.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "core/Selection.h"
#include "res/resource.h"

// The panel's items carry task indices as their IDs (set in FillTaskPanel), so the focused item's
// ID is the task index, or -1 when nothing is focused.
int CSwitchDlg::FocusedTask() const {
    const kit::TaskPanel::Item* item = m_taskPanel.GetFocusedItem();
    return item ? item->GetID() : -1;
}

// Fails without touching the focus when the index is outside the task list or no panel item
// carries it; otherwise the first item with that ID takes the focus.
BOOL CSwitchDlg::SelectTask(int index) {
    const int n = static_cast<int>(m_taskList.m_arrTasks.size());
    if (index < 0 || index >= n) return FALSE;
    for (kit::TaskPanel::Item* item = m_taskPanel.GetNextItem(nullptr, true, true); item;
         item = m_taskPanel.GetNextItem(item, true, true)) {
        if (item->GetID() == index) {
            m_taskPanel.SetFocusedItem(item, false);
            return TRUE;
        }
    }
    return FALSE;
}

void CSwitchDlg::MoveSelection(int delta) {
    const int n = static_cast<int>(m_taskList.m_arrTasks.size());
    if (n == 0) {
        HideSwitcher();
        return;
    }
    // qv::WrapIndex turns the focused task (possibly -1), the step and the task count into the
    // next index; when no item can take the focus, the switcher hides.
    if (!SelectTask(qv::WrapIndex(FocusedTask(), delta, n))) HideSwitcher();
}

void CSwitchDlg::OnKeyDown(UINT key) {
    const int n = static_cast<int>(m_taskList.m_arrTasks.size());
    // The high bit of GetAsyncKeyState is set while Shift is down at this moment, so
    // qv::MapSwitcherKey can map a key differently with Shift held.
    const bool shift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    const qv::KeyAction action = qv::MapSwitcherKey(key, shift, n);
    switch (action.command) {
    case qv::KeyCommand::Move:
        MoveSelection(action.arg);
        break;
    case qv::KeyCommand::Select:
        // SelectTask ignores an out-of-range index from the table and leaves the focus where it
        // was.
        SelectTask(action.arg);
        break;
    case qv::KeyCommand::Activate:
        OnOK();
        break;
    case qv::KeyCommand::Cancel:
        OnCancel();
        break;
    case qv::KeyCommand::ToggleFullScreen:
        OnToggleFullScreen();
        break;
    case qv::KeyCommand::Exit:
        OnExit();
        break;
    case qv::KeyCommand::Close:
        OnTaskClose();
        break;
    case qv::KeyCommand::Minimize:
        OnTaskMinimize();
        break;
    case qv::KeyCommand::Maximize:
        OnTaskMaximize();
        break;
    case qv::KeyCommand::Restore:
        OnTaskRestore();
        break;
    case qv::KeyCommand::Terminate:
        OnTaskTerminate();
        break;
    case qv::KeyCommand::Run:
        OnTaskRun();
        break;
    case qv::KeyCommand::Settings:
        OnSettings();
        break;
    case qv::KeyCommand::None:
        break;
    }
}

void CSwitchDlg::OnToggleFullScreen() {
    // The bit is flipped, so calls alternate between the two modes; UpdateWindowSize places the
    // window for the new mode before the flags are saved.
    theApp.m_dwFlags ^= qv::FLAG_FULL_SCREEN;
    UpdateWindowSize();
    theApp.SaveSettings();
}

BOOL CSwitchDlg::PreTranslateMessage(MSG* msg) {
    // Every key-down aimed at the switcher or one of its controls goes
    // through the key table and nowhere else: no dialog navigation, no
    // default button, no mnemonics.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->hwnd &&
        (msg->hwnd == hwnd() || ::IsChild(hwnd(), msg->hwnd))) {
        OnKeyDown(static_cast<UINT>(msg->wParam));
        return TRUE;
    }
    return kit::Dialog::PreTranslateMessage(msg);
}

BOOL CSwitchDlg::OnMouseWheel(short delta) {
    const int n = static_cast<int>(m_taskList.m_arrTasks.size());
    if (n == 0) {
        HideSwitcher();
        return FALSE;
    }
    // Follows the same path as MoveSelection, with qv::WheelStep turning the wheel delta into a
    // step; FALSE is returned in every case.
    if (!SelectTask(qv::WrapIndex(FocusedTask(), qv::WheelStep(delta), n))) HideSwitcher();
    return FALSE;
}

void CSwitchDlg::OnActivate(UINT state) {
    // Default processing runs first; any deactivation, such as a click on another window, then
    // hides the switcher.
    Default();
    if (state == WA_INACTIVE) HideSwitcher();
}

void CSwitchDlg::OnKillFocus() {
    Default();
    HideSwitcher();
}

void CSwitchDlg::OnLButtonUp() { ::SetFocus(m_taskPanel.hwnd()); }

BOOL CSwitchDlg::OnSetCursor(HWND window) {
    // The hand cursor marks the preview border as clickable; returning TRUE keeps default handling
    // from resetting the cursor.
    if (window == m_stPreviewBorder) {
        ::SetCursor(m_hHandCursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}
