// The switcher's size and the arrangement of its controls.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Layout.h"
#include "core/Options.h"
#include "kit/Dpi.h"
#include "kit/Geometry.h"

namespace {

qv::Rect ClientRectOf(HWND child, HWND parent) { return ToCoreRect(kit::ChildRect(child, parent)); }

// Whether the window already lies at x, y with this size (screen coordinates).
bool IsPlacedAt(HWND window, int x, int y, int cx, int cy) {
    RECT now{};
    ::GetWindowRect(window, &now);
    return now.left == x && now.top == y && now.right - now.left == cx && now.bottom - now.top == cy;
}

}  // namespace

void CSwitchDlg::UpdateWindowSize() {
    qv::WindowSizeInput in;
    in.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    in.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    in.flags = theApp.m_dwFlags;
    for (const MONITORINFO& mi : m_taskList.m_arrMonitors) in.monitors.push_back(ToCoreRect(mi.rcMonitor));
    const qv::Rect close = ClientRectOf(m_btnClose, hwnd());
    in.closeButton = {close.Width(), close.Height()};
    in.titleHeight = ClientRectOf(m_stTitle, hwnd()).Height();
    in.panelRight = ClientRectOf(m_taskPanel.hwnd(), hwnd()).right;

    const qv::WindowSizeResult size = qv::ComputeWindowSize(in);
    // Never a shadow in full screen.
    EnableShadow(size.shadow ? TRUE : FALSE);
    // A hidden switcher already in place and topmost is left alone: moving
    // it in the z-order costs the window server milliseconds, and showing
    // it raises it to the top of the topmost windows anyway.
    const bool inPlace = !m_bVisible && IsPlacedAt(hwnd(), size.x, size.y, size.width, size.height) &&
                         (::GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (!inPlace) ::SetWindowPos(hwnd(), HWND_TOPMOST, size.x, size.y, size.width, size.height, SWP_NOACTIVATE);
    m_btnFullScreen.SetChecked((theApp.m_dwFlags & qv::FLAG_FULL_SCREEN) != 0);
}

void CSwitchDlg::LayoutControls() {
    if (m_nCurMonitor < 0 || m_nCurMonitor >= static_cast<int>(m_taskList.m_arrMonitors.size())) return;

    qv::LayoutInput in;
    RECT client;
    ::GetClientRect(hwnd(), &client);
    in.client = {client.right, client.bottom};
    in.menu = ClientRectOf(m_btnMenu, hwnd());
    in.settings = ClientRectOf(m_btnSettings, hwnd());
    in.fullScreen = ClientRectOf(m_btnFullScreen, hwnd());
    in.taskPanel = ClientRectOf(m_taskPanel.hwnd(), hwnd());
    in.close = ClientRectOf(m_btnClose, hwnd());
    in.terminate = ClientRectOf(m_btnTerminate, hwnd());
    in.run = ClientRectOf(m_btnRun, hwnd());
    in.title = ClientRectOf(m_stTitle, hwnd());
    in.monitor = ToCoreRect(m_taskList.m_arrMonitors[m_nCurMonitor].rcMonitor);
    in.scaleX2 = kit::ScaleX(2);
    in.scaleY2 = kit::ScaleY(2);
    const qv::LayoutResult out = qv::ComputeLayout(in);

    struct Move {
        HWND hwnd;
        qv::Rect now;
        qv::Rect rc;
        UINT flags;
    };
    const UINT kMoveSize = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    const Move moves[] = {
        {m_btnMenu, in.menu, out.menu, kMoveSize | SWP_NOMOVE},
        {m_btnSettings, in.settings, out.settings, kMoveSize},
        {m_btnFullScreen, in.fullScreen, out.fullScreen, kMoveSize},
        {m_taskPanel.hwnd(), in.taskPanel, out.taskPanel, kMoveSize},
        {m_stPreviewBorder, ClientRectOf(m_stPreviewBorder, hwnd()), out.border, kMoveSize},
        {m_stTitle, in.title, out.title, kMoveSize},
        {m_btnClose, in.close, out.close, kMoveSize | SWP_NOSIZE},
        {m_btnTerminate, in.terminate, out.terminate, kMoveSize | SWP_NOSIZE},
        {m_btnRun, in.run, out.run, kMoveSize | SWP_NOSIZE},
    };
    // Each show lays the controls out again, mostly where they already are:
    // a move that changes nothing still costs each control a round of
    // messages, so only the controls that really move are moved. The redraw
    // below repaints everything either way.
    auto unchanged = [](const Move& m) {
        const bool samePlace = (m.flags & SWP_NOMOVE) || (m.now.left == m.rc.left && m.now.top == m.rc.top);
        const bool sameSize =
            (m.flags & SWP_NOSIZE) || (m.now.Width() == m.rc.Width() && m.now.Height() == m.rc.Height());
        return samePlace && sameSize;
    };
    int moving = 0;
    for (const Move& m : moves) moving += unchanged(m) ? 0 : 1;
    HDWP batch = moving ? ::BeginDeferWindowPos(moving) : nullptr;
    for (const Move& m : moves) {
        if (batch && !unchanged(m))
            batch = ::DeferWindowPos(batch, m.hwnd, nullptr, m.rc.left, m.rc.top, m.rc.Width(), m.rc.Height(),
                                     m.flags);
    }
    if (batch) ::EndDeferWindowPos(batch);
    m_sizePreview = {out.previewSize.cx, out.previewSize.cy};

    if (m_previewWnd) {
        POINT topLeft{out.preview.left, out.preview.top};
        ::ClientToScreen(hwnd(), &topLeft);
        // Like the controls above, left alone where it already is.
        if (!IsPlacedAt(m_previewWnd.get(), topLeft.x, topLeft.y, m_sizePreview.cx, m_sizePreview.cy))
            ::SetWindowPos(m_previewWnd.get(), HWND_TOPMOST, topLeft.x, topLeft.y,
                           m_sizePreview.cx, m_sizePreview.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSwitchDlg::OnSize() {
    if (m_nCurMonitor != -1) RelayoutWithPreview();
}

void CSwitchDlg::RelayoutWithPreview() {
    const SIZE before = m_sizePreview;
    LayoutControls();
    if (before.cx != m_sizePreview.cx || before.cy != m_sizePreview.cy) {
        // A preview of another size is built anew, for the task's monitor.
        m_nCurMonitor = -1;
        ShowPreview(FocusedTask());
    }
}

void CSwitchDlg::OnWindowPosChanged(WINDOWPOS* pos) {
    Default();
    PlaceBackdrop();
    if (m_previewWnd) {
        RECT r{};
        ::GetWindowRect(m_stPreviewBorder, &r);
        const UINT show = m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        ::SetWindowPos(m_previewWnd.get(), HWND_TOPMOST, r.left + kit::ScaleX(2), r.top + kit::ScaleY(2), 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE | show);
    }
}

void CSwitchDlg::PlaceBackdrop() {
    if (!m_blurWnd) return;
    RECT rc;
    ::GetWindowRect(hwnd(), &rc);
    // In full screen the backdrop reaches past the screen's edges (not
    // scaled with the DPI).
    if (theApp.m_dwFlags & qv::FLAG_FULL_SCREEN) ::InflateRect(&rc, 10, 10);
    m_blurWnd.SetPosition(m_bVisible ? &rc : nullptr, hwnd());
}
