// The live preview: which monitor it shows, and the thumbnails of the
// desktop, the taskbar and the selected task's windows.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "kit/Dpi.h"
#include "kit/Geometry.h"

void CSwitchDlg::ShowPreview(int nTask) {
    UnregisterThumbnails(0, qv::kPreviewWindowSlots - 1);
    if (nTask < 0 || nTask >= static_cast<int>(m_taskList.m_arrTasks.size())) return;
    TASKINFO& task = m_taskList.m_arrTasks[nTask];
    if (task.monitorIndex == -1) task.monitorIndex = m_taskList.GetTaskMonitor(nTask);

    std::vector<qv::MonitorRects> monitors;
    monitors.reserve(m_taskList.m_arrMonitors.size());
    for (const MONITORINFO& mi : m_taskList.m_arrMonitors)
        monitors.push_back({ToCoreRect(mi.rcMonitor), ToCoreRect(mi.rcWork)});

    qv::PreviewRequest req;
    for (int k = 0; k < task.nWindows && k < qv::kPreviewWindowSlots; ++k) req.windows.push_back(ToWindowId(task.hwnds[k]));
    req.monitor = task.monitorIndex;
    req.monitors = &monitors;
    // Without the desktop preview the switcher is still laid out for the
    // task's own monitor, and the window is mapped against it.
    req.desktopPreview = (theApp.m_dwFlags & qv::FLAG_DESKTOP_PREVIEW) != 0;
    req.previewSize = {m_sizePreview.cx, m_sizePreview.cy};
    req.scale20 = {kit::ScaleX(20), kit::ScaleY(20)};
    m_hThumbnails.Show(req, m_nCurMonitor, [this] {
        LayoutControls();
        return qv::Size{m_sizePreview.cx, m_sizePreview.cy};
    });
}

void CSwitchDlg::UnregisterThumbnails(int first, int last) { m_hThumbnails.Release(first, last); }
