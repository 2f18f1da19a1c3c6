// The switcher dialog: construction, start-up, message dispatch and
// destruction. Showing and hiding, input, the panel and the layout live in
// the SwitchDlg*.cpp files beside this one.
#include "switcher/SwitchDlg.h"

#include <wtsapi32.h>

#include "app/Hooks.h"
#include "app/SwitchApp.h"
#include "core/FixedTexts.h"
#include "core/Options.h"
#include "kit/DropDownButton.h"
#include "kit/Geometry.h"
#include "kit/MessageFilter.h"
#include "kit/ResourceManager.h"
#include "kit/WinVersion.h"
#include "res/resource.h"

// The hand cursor is a shared system cursor; the icon comes from the resource module and
// OnInitDialog sets it as both the big and the small icon.
CSwitchDlg::CSwitchDlg() : kit::Dialog(IDD_SWITCHER) {
    m_hIcon = ::LoadIconW(kit::ResourceModule(), MAKEINTRESOURCEW(IDI_MAINFRAME));
    m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
}

CSwitchDlg::~CSwitchDlg() = default;

// The three flat icon buttons get only a tooltip; close, terminate and run get a caption and a
// tooltip.
void CSwitchDlg::LoadTexts() {
    m_toolTip.SetText(m_btnMenu, kit::ResString(IDS_MENU));
    m_toolTip.SetText(m_btnFullScreen, kit::ResString(IDS_FULL_SCREEN));
    m_toolTip.SetText(m_btnSettings, kit::ResString(IDS_SETTINGS));
    ::SetWindowTextW(m_btnClose, kit::ResString(IDS_CLOSE).c_str());
    m_toolTip.SetText(m_btnClose, kit::ResString(IDS_CLOSE_TIP));
    ::SetWindowTextW(m_btnTerminate, kit::ResString(IDS_TERMINATE).c_str());
    m_toolTip.SetText(m_btnTerminate, kit::ResString(IDS_TERMINATE_TIP));
    ::SetWindowTextW(m_btnRun, kit::ResString(IDS_RUN).c_str());
    m_toolTip.SetText(m_btnRun, kit::ResString(IDS_RUN_TIP));
}

BOOL CSwitchDlg::OnInitDialog() {
    // Taken first, while the window that was active before the switcher is still in the
    // foreground.
    m_hwndPrevForeground = ::GetForegroundWindow();
    // Published on theApp for code outside the dialog; OnDestroy clears all three.
    theApp.m_hwndMain = hwnd();
    theApp.m_pMainDlg = this;
    theApp.m_pbMenuOpen = &m_bMenuOpen;

    m_stTitle = Item(IDC_TITLE);
    m_btnMenu.Attach(Item(IDC_MENU));
    m_btnFullScreen.Attach(Item(IDC_FULL_SCREEN));
    m_btnSettings.Attach(Item(IDC_SETTINGS));
    m_btnClose.Attach(Item(IDC_CLOSE));
    m_btnTerminate.Attach(Item(IDC_TERMINATE));
    m_btnRun.Attach(Item(IDC_RUN));
    m_stPreviewBorder = Item(IDC_PREVIEW_BORDER);

    ::SetWindowLongPtrW(hwnd(), GWL_STYLE,
                        ::GetWindowLongPtrW(hwnd(), GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ::SetWindowTextW(hwnd(), qv::SWITCHER_TITLE);

    // On Windows Vista or later, lets WM_SWITCHER through from processes of lower integrity and
    // subscribes to session changes, which arrive as WM_WTSSESSION_CHANGE.
    if (kit::IsWindowsVersionOrLater(6, 0)) {
        kit::AllowMessageFromLowerIntegrity(qv::WM_SWITCHER);
        ::WTSRegisterSessionNotification(hwnd(), NOTIFY_FOR_THIS_SESSION);
    }

    CreateControls();
    // The backdrop exists only when the blur option is set.
    if (theApp.m_dwFlags & qv::FLAG_BLUR) CreateBackdrop();

    ::SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    kit::MakeDropDownButton(m_btnMenu);

    // The left column shows icons only, drawn flat; the task buttons keep
    // their face and caption.
    m_btnMenu.SetFlat(true);
    m_btnFullScreen.SetFlat(true);
    m_btnSettings.SetFlat(true);
    // ApplyTheme receives TRUE for the light theme and FALSE when the dark-theme flag is set.
    ApplyTheme((theApp.m_dwFlags & qv::FLAG_DARK_THEME) ? FALSE : TRUE);

    RestartUpdateCheckTimer();
    RegisterHotkeys(TRUE);
    m_toolTip.Create(hwnd());
    // Needs the tooltip created on the line before.
    LoadTexts();
    SyncKeyboardHook();
    CreateTrayIcon();

    ::SetTimer(hwnd(), qv::TIMER_STARTUP, 100, nullptr);
    return TRUE;
}

void CSwitchDlg::CreateControls() {
    // The task panel takes the place and id of the template's placeholder.
    HWND placeholder = Item(IDC_TASK_PANEL);
    // Stays empty when the template has no placeholder, so the panel is then created with no size.
    RECT rc{};
    if (placeholder) {
        // The placeholder's rectangle in the dialog's client coordinates; the placeholder is then
        // destroyed so the panel can take its id.
        rc = kit::ChildRect(placeholder, hwnd());
        ::DestroyWindow(placeholder);
    }
    m_taskPanel.Create(hwnd(), rc, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                       IDC_TASK_PANEL);
    m_taskPanel.SetOwner(hwnd());
    m_taskPanel.SetTextFormat(DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);

    ::SetWindowTextW(m_stPreviewBorder, L"");

    // Owned by the dialog; the DWM adapter then draws every thumbnail into it.
    m_previewWnd.Create(hwnd());
    m_dwm.SetDestination(m_previewWnd.get());
}

void CSwitchDlg::OnPaint() {
    // Only a minimized dialog paints its icon; otherwise the dialog's default painting runs.
    if (!::IsIconic(hwnd())) {
        Default();
        return;
    }
    kit::PaintScope paint(hwnd());
    ::SendMessageW(hwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.get()), 0);
    RECT rc;
    ::GetClientRect(hwnd(), &rc);
    // Centres the icon, with the +1 rounding a half pixel up: a 49-pixel client and a 32-pixel
    // icon give (49 - 32 + 1) / 2 = 9.
    const int x = (rc.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rc.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(paint.get(), x, y, m_hIcon);
}

void CSwitchDlg::OnDestroy() {
    // The default handling runs first. Then the tray icon, the hotkeys and the keyboard hook are
    // released, and the theApp pointers are cleared so nothing reaches a destroyed dialog.
    Default();
    m_trayIcon.Hide();
    RegisterHotkeys(FALSE);
    if (theApp.m_hKeyboardHook) {
        ::UnhookWindowsHookEx(theApp.m_hKeyboardHook);
        theApp.m_hKeyboardHook = nullptr;
    }
    theApp.m_pbMenuOpen = nullptr;
    theApp.m_pMainDlg = nullptr;
    theApp.m_hwndMain = nullptr;
}

void CSwitchDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    // The reshow timer fires once: it is killed before the switcher opens on the next window.
    case qv::TIMER_RESHOW:
        ::KillTimer(hwnd(), qv::TIMER_RESHOW);
        ShowSwitcher(qv::SWITCH_NEXT_WIN);
        break;
    case qv::TIMER_UPDATE_CHECK:
        OnUpdateCheckTick();
        break;
    case qv::TIMER_STARTUP:
        OnStartupTick();
        break;
    case qv::TIMER_KEY_RELEASE:
        OnKeyReleaseTick();
        break;
    // Both task timers share one handler, which tells them apart by id.
    case qv::TIMER_CLOSE_POLL:
    case qv::TIMER_PREVIEW_REFRESH:
        OnTaskTimer(id);
        break;
    default:
        Default();
        break;
    }
}

bool CSwitchDlg::OnCommand(WORD id, WORD code, HWND control) {
    // Buttons report BN_CLICKED (0), menus 0 and accelerators 1.
    if (code <= 1 && OnTaskCommand(id)) return true;
    // Task commands take precedence; the cases below only see ids that OnTaskCommand declined or
    // codes above 1.
    switch (id) {
    case IDC_PREVIEW_BORDER:
        if (code == STN_CLICKED) OnPreviewClicked();
        return true;
    case ID_EXIT:
        OnExit();
        return true;
    case IDC_MENU:
        // The menu button acts only on its drop-down notification, not on a plain click.
        if (code == kit::DROPDOWN_PRESSED) OnMenuButtonDropDown();
        return true;
    case IDC_FULL_SCREEN:
        if (code == BN_CLICKED) OnFullScreenButton();
        return true;
    case IDC_SETTINGS:
        if (code == BN_CLICKED) OnSettings();
        return true;
    // Unlike the settings button, no notification code is checked here.
    case ID_SETTINGS:
        OnSettings();
        return true;
    case ID_SHOW:
        OnTrayShow();
        return true;
    case ID_CHECK_UPDATES:
        OnCheckForUpdates();
        return true;
    default:
        // Ids that no case claims go to the option commands first, then to the dialog base.
        return OnOptionCommand(id) || kit::Dialog::OnCommand(id, code, control);
    }
}

bool CSwitchDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Every handled message returns 0 unless its case sets another result.
    result = 0;
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<LRESULT>(OnQueryDragIcon());
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_SIZE:
        OnSize();
        return true;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        return true;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
        return true;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam));
        return true;
    case WM_KILLFOCUS:
        OnKillFocus();
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return true;
    case WM_MOUSEWHEEL:
        result = OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return true;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk();
        return true;
    case WM_HOTKEY:
        OnHotKey(wParam);
        return true;
    case WM_SETCURSOR:
        result = OnSetCursor(reinterpret_cast<HWND>(wParam));
        return true;
    case WM_WTSSESSION_CHANGE:
        result = OnSessionChange(wParam, lParam);
        return true;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // msg - WM_CTLCOLORMSGBOX gives the control type; for example, WM_CTLCOLORSTATIC yields 6,
        // which is CTLCOLOR_STATIC.
        result = reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                                      msg - WM_CTLCOLORMSGBOX));
        return true;
    default:
        break;
    }
    // These ids are compared with if rather than used as case labels, so they need not be
    // compile-time constants.
    if (msg == qv::WM_SWITCHER) {
        result = OnSwitcherCommand(wParam, lParam);
        return true;
    }
    if (msg == qv::WM_PANEL_NOTIFY) {
        result = OnTaskPanelNotify(wParam, lParam);
        return true;
    }
    if (msg == qv::WM_TRAY_NOTIFY) {
        result = OnTrayNotify(wParam, lParam);
        return true;
    }
    // Messages that the tray icon claims end here with result 0.
    if (m_trayIcon.OnOwnerMessage(msg)) return true;
    if (msg == qv::WM_UPDATE_RESULT) {
        result = OnUpdateResult(wParam, lParam);
        return true;
    }
    // Everything else goes to the dialog base.
    return kit::Dialog::HandleMessage(msg, wParam, lParam, result);
}
