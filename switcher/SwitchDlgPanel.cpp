// Filling the task panel from the task model, and the panel's notifications.
#include "switcher/SwitchDlg.h"

#include <vector>

#include "kit/IconBitmap.h"
#include "app/SwitchApp.h"
#include "core/Caption.h"
#include "core/FixedTexts.h"
#include "core/Options.h"
#include "kit/Geometry.h"
#include "kit/OwnMessage.h"

void CSwitchDlg::FillTaskPanel() {
    ::KillTimer(hwnd(), qv::TIMER_CLOSE_POLL);
    // Read before the items are removed. It is restored below only if the index still fits the new
    // list, so with the focus on task 5 and three tasks left, nothing is focused.
    const int remembered = FocusedTask();
    const bool large = (theApp.m_dwFlags & qv::FLAG_LARGE_ICONS) != 0;
    const bool compact = (theApp.m_dwFlags & qv::FLAG_COMPACT_MODE) != 0;

    // Redraw stays locked while the groups are torn down and rebuilt, so the panel is not drawn
    // half-built.
    m_taskPanel.LockRedraw();
    m_taskPanel.RemoveAllGroups();

    m_sizeIcon = large ? SIZE{::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)}
                       : SIZE{::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)};
    m_imageList.reset(::ImageList_Create(m_sizeIcon.cx, m_sizeIcon.cy, ILC_COLOR32, 0, 0));

    const auto& tasks = m_taskList.m_arrTasks;
    const int n = static_cast<int>(tasks.size());
    std::vector<HICON> icons;
    icons.reserve(tasks.size());
    for (const TASKINFO& task : tasks) icons.push_back(large ? task.hIconBig : task.hIconSmall);
    // imageOfTask[i] is the image index used for task i's item.
    const std::vector<int> imageOfTask =
        AddDistinctIconsToImageList(m_imageList.get(), icons, m_sizeIcon.cx, m_sizeIcon.cy);

    m_taskPanel.SetImageList(m_imageList.get(), m_sizeIcon);
    kit::TaskPanel::Group* group = m_taskPanel.AddGroup(0, -1);
    group->SetCaption(qv::TEXT_GROUP_CAPTION);
    group->SetCaptionVisible(false);
    for (int i = 0; i < n; ++i) {
        // The item's ID is the task index i, which FocusedTask and SelectTask depend on.
        kit::TaskPanel::Item* item = m_taskPanel.AddLinkItem(group, i, imageOfTask[i]);
        const std::wstring& title = tasks[i].title;
        // Compact items show no caption, and the tooltip always carries the full window title.
        item->SetCaption(compact ? std::wstring() : qv::CaptionOfTitle(title));
        item->SetTooltip(title);
    }
    m_taskPanel.UnlockRedraw();

    if (remembered >= 0 && remembered < n) SelectTask(remembered);

    // Compact mode shrinks the panel to its icon column and remembers the
    // width it had, so leaving compact mode restores it exactly.
    RECT rc = kit::ChildRect(m_taskPanel.hwnd(), hwnd());
    const int w0 = rc.right - rc.left;
    int width = w0;
    if (compact) {
        // Saved only when nothing is saved yet, so refilling while compact keeps the wide width
        // and not the narrow one. For example, 300 is saved, and the width becomes the icon width
        // plus twice the sum of the two margins.
        if (m_nSavedPanelWidth == 0) m_nSavedPanelWidth = w0;
        width = ::GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON) +
                2 * (m_taskPanel.GetControlMargin() + m_taskPanel.GetItemMargin());
    } else if (m_nSavedPanelWidth != 0) {
        width = m_nSavedPanelWidth;
        // Leaving compact mode restores the saved width once and clears it.
        m_nSavedPanelWidth = 0;
    }
    if (width == w0) return;

    ::MoveWindow(m_taskPanel.hwnd(), rc.left, rc.top, width, rc.bottom - rc.top, FALSE);
    if (theApp.m_dwFlags & qv::FLAG_FULL_SCREEN) {
        // The window keeps the screen's size: only the inside moves.
        if (m_nCurMonitor != -1) RelayoutWithPreview();
    } else {
        // Outside full screen the window size is recomputed, since it follows the panel's right
        // edge.
        UpdateWindowSize();
    }
}

LRESULT CSwitchDlg::OnTaskPanelNotify(WPARAM code, LPARAM lParam) {
    // Anyone may post this message number to us: only the panel's own
    // notification is acted on, and its item is looked up, never trusted.
    if (!kit::IsOwnMessage(qv::WM_PANEL_NOTIFY, code, lParam)) return 0;
    kit::TaskPanel::Item* item = m_taskPanel.FindItem(lParam);
    // A null lParam means no item, as with a double click on the panel's background, which toggles
    // full screen. A non-null lParam that matches no item is dropped.
    if (lParam && !item) return 0;
    switch (code) {
    case qv::PANEL_RIGHT_CLICK:
        return OnTaskPopup(item);
    case qv::PANEL_DOUBLE_CLICK:
        if (item) {
            ActivateTaskOrHide(item->GetID());
        } else {
            OnToggleFullScreen();
        }
        return 0;
    case qv::PANEL_FOCUS_CHANGED: {
        const int i = FocusedTask();
        if (i < 0 || i >= static_cast<int>(m_taskList.m_arrTasks.size())) return 0;
        const TASKINFO& task = m_taskList.m_arrTasks[i];
        // The title line shows the window title in compact mode, where items have no captions.
        // Otherwise it shows the app's description, or empty text when the task's app index is out
        // of range.
        if (theApp.m_dwFlags & qv::FLAG_COMPACT_MODE) {
            ::SetWindowTextW(m_stTitle, task.title.c_str());
        } else {
            const auto& apps = m_taskList.m_arrApps;
            const bool known = task.appIndex >= 0 && task.appIndex < static_cast<int>(apps.size());
            ::SetWindowTextW(m_stTitle, known ? apps[task.appIndex].description.c_str() : L"");
        }
        ShowPreview(i);
        return 0;
    }
    default:
        return 0;
    }
}
