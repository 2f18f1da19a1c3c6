// The switcher window: the program's main window, hidden except while the
// user switches tasks. It owns the task model, the task panel, the preview
// popup and the controls around them for the whole run.
#pragma once

#include <windows.h>
#include <dwmapi.h>

#include "core/Preview.h"
#include "kit/Dialog.h"
#include "kit/Handle.h"
#include "kit/IconButton.h"
#include "kit/PopupMenu.h"
#include "kit/ToolTip.h"
#include "kit/TrayIcon.h"
#include "switcher/BlurWnd.h"
#include "switcher/DwmThumbnails.h"
#include "switcher/MyTaskPanel.h"
#include "switcher/PreviewWnd.h"
#include "tasks/TaskList.h"
#include "update/UpdateCheck.h"

class CSwitchDlg : public kit::Dialog {
public:
    CSwitchDlg();
    ~CSwitchDlg() override;

    // Button captions and tooltips from the current language.
    void LoadTexts();

    // Shows the switcher (or moves the selection when it is shown already).
    void ShowSwitcher(int code);
    void HideSwitcher();

    BOOL SelectTask(int index);
    void MoveSelection(int delta);

    void FillTaskPanel();
    void UpdateWindowSize();
    void LayoutControls();
    void ShowPreview(int nTask);

    // Looks: TRUE (exactly) for the light theme, anything else for the dark.
    void ApplyTheme(BOOL bLight);
    void EnableShadow(BOOL bEnable);

    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL IsShown() const { return m_bVisible; }

    // Menus, options, tray icon, hotkeys and timers live in SwitchDlgMenu.cpp,
    // SwitchDlgSettings.cpp, SwitchDlgTray.cpp, SwitchDlgTimers.cpp and
    // SwitchDlgUpdate.cpp.

    // Unregisters both global hotkeys, then registers them again when asked;
    // each word records whether its registration worked.
    void RegisterHotkeys(BOOL bRegister);
    void OnSettings();
    void StartUpdateCheck(BOOL bInteractive);
    void OnCheckForUpdates();
    LRESULT OnUpdateResult(WPARAM wParam, LPARAM lParam);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // Message handlers.
    void OnPaint();
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnSize();
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnWindowPosChanged(WINDOWPOS* pos);
    // Lays the backdrop on the shown switcher (past the screen's edges in
    // full screen), or hides it with the switcher.
    void PlaceBackdrop();
    void OnActivate(UINT state);
    void OnKillFocus();
    void OnKeyDown(UINT key);
    BOOL OnMouseWheel(short delta);
    void OnLButtonUp();
    BOOL OnSetCursor(HWND hwnd);
    LRESULT OnSwitcherCommand(WPARAM code, LPARAM bits);
    LRESULT OnSessionChange(WPARAM event, LPARAM session);
    LRESULT OnTaskPanelNotify(WPARAM code, LPARAM item);
    void OnPreviewClicked() { OnOK(); }
    void OnExit();
    void OnToggleFullScreen();
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type);

    void OnMenuButtonDropDown();
    // The option commands of the Menu popup; false for any other id.
    bool OnOptionCommand(UINT id);
    // The check and radio marks of the option commands in an opening popup.
    void OnUpdateOptionCommand(kit::CmdUI& ui);
    void OnLButtonDblClk() { OnToggleFullScreen(); }
    void OnFullScreenButton();
    // Installs the keyboard hook while either Replace option is on, removes
    // it when both are off.
    void SyncKeyboardHook();
    void OnTrayShow();
    LRESULT OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    void OnHotKey(WPARAM id);
    void ReportHotkeyErrors();
    // The settings dialog's result (IDOK or IDCANCEL).
    INT_PTR RunSettingsDialog();
    void CreateTrayIcon();
    void RestartUpdateCheckTimer();
    void OnStartupTick();
    void OnUpdateCheckTick();

    // Task commands on the selected task, and the close watch (see
    // SwitchDlgTasks.cpp).
    void OnTaskClose();
    void OnTaskTerminate();
    void OnTaskRun();
    void OnTaskMinimize();
    void OnTaskMaximize();
    void OnTaskRestore();
    BOOL CheckClosedTask();
    // The buttons and the Task popup's commands; false for any other id.
    bool OnTaskCommand(WORD id);
    void OnTaskTimer(UINT_PTR id);
    // The Task popup for the item the panel reports right-clicked.
    LRESULT OnTaskPopup(const kit::TaskPanel::Item* item);
    // Tracks a popup of the switcher's own (the Menu and the Task popup):
    // Alt+Esc belongs to it while it is open, and the task panel has the
    // focus again once it closes.
    void TrackOwnPopup(kit::PopupMenu& popup, POINT pt, UINT flags, const kit::UpdateHandler& update);
    // The focused item's task index when it names a task of the list, else -1.
    int SelectedTask() const;
    void StartCloseWatch(int nTask);
    // Minimize, maximize or restore (a WM_SYSCOMMAND code) the selected task.
    void PostWindowCommand(UINT code);

    // The focused panel item's task index, or -1.
    int FocusedTask() const;
    // Brings the task to the front, or hides the switcher when it cannot.
    void ActivateTaskOrHide(int task);
    // Lays the controls out for the current monitor; a preview whose size
    // changed is rebuilt.
    void RelayoutWithPreview();
    void CreateControls();
    void UnregisterThumbnails(int first, int last);
    void CreateBackdrop();

public:
    HICON m_hIcon = nullptr;
    CTaskList m_taskList;
    kit::UniqueImageList m_imageList;
    SIZE m_sizeIcon{0, 0};
    CMyTaskPanel m_taskPanel;
    CDwmThumbnails m_dwm;  // the thumbnails' system calls, drawn into m_previewWnd
    qv::PreviewThumbnails m_hThumbnails{m_dwm};
    int m_nCurMonitor = -1;
    SIZE m_sizePreview{0, 0};
    CPreviewWnd m_previewWnd;
    CBlurWnd m_blurWnd;
    kit::IconButton m_btnMenu;
    kit::IconButton m_btnFullScreen;
    kit::IconButton m_btnSettings;
    kit::IconButton m_btnClose;
    kit::IconButton m_btnTerminate;
    kit::IconButton m_btnRun;
    HWND m_stPreviewBorder = nullptr;
    HWND m_stTitle = nullptr;
    kit::UniqueBrush m_brBackground;
    kit::UniqueBrush m_brBorder;
    COLORREF m_crBackground = 0;
    COLORREF m_crText = 0;
    COLORREF m_crBorder = 0;
    COLORREF m_crShadow = 0;
    int m_nClosingTask = -1;
    int m_nClosePolls = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bMenuOpen = FALSE;
    int m_nSavedPanelWidth = 0;
    HWND m_hwndPrevForeground = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    BOOL m_bSessionLocked = FALSE;
    kit::TrayIcon m_trayIcon;

private:
    kit::ToolTip m_toolTip;
    update::UpdateCheck m_updateCheck;
};
