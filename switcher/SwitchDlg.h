// The switcher window: the program's main window, hidden except while the
// user switches tasks. It owns the task model, the task panel, the preview
// popup and the controls around them for the whole run.
#pragma once

#include <windows.h>
#include <dwmapi.h>

#include "kit/Dialog.h"
#include "kit/Handle.h"
#include "kit/ToolTip.h"
#include "switcher/MyTaskPanel.h"
#include "tasks/TaskList.h"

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

    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL IsShown() const { return m_bVisible; }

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
    LRESULT OnTaskPopup(LPARAM item);
    // The focused item's task index when it names a task of the list, else -1.
    int SelectedTask() const;
    void StartCloseWatch(int nTask);
    // Minimize, maximize or restore (a WM_SYSCOMMAND code) the selected task.
    void PostWindowCommand(UINT code);

    // The focused panel item's task index, or -1.
    int FocusedTask() const;
    // Lays the controls out for the current monitor; a preview whose size
    // changed is rebuilt.
    void RelayoutWithPreview();
    void CreateControls();
    void UnregisterThumbnails(int first, int last);

public:
    HICON m_hIcon = nullptr;
    CTaskList m_taskList;
    kit::UniqueImageList m_imageList;
    SIZE m_sizeIcon{0, 0};
    CMyTaskPanel m_taskPanel;
    HTHUMBNAIL m_hThumbnails[18] = {};
    int m_nCurMonitor = -1;
    SIZE m_sizePreview{0, 0};
    kit::UniqueWindow m_previewWnd;
    HWND m_btnMenu = nullptr;
    HWND m_btnFullScreen = nullptr;
    HWND m_btnSettings = nullptr;
    HWND m_btnClose = nullptr;
    HWND m_btnTerminate = nullptr;
    HWND m_btnRun = nullptr;
    HWND m_stPreviewBorder = nullptr;
    HWND m_stTitle = nullptr;
    int m_nClosingTask = -1;
    int m_nClosePolls = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bMenuOpen = FALSE;
    int m_nSavedPanelWidth = 0;
    HWND m_hwndPrevForeground = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    BOOL m_bSessionLocked = FALSE;

private:
    kit::ToolTip m_toolTip;
};
