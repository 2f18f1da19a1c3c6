// The start-up step and the daily update test, both on timers of the
// switcher window.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "core/UpdateSchedule.h"
#include "kit/Foreground.h"
#include "kit/Handle.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"
#include "update/UpdatePlatform.h"

void CSwitchDlg::RestartUpdateCheckTimer() {
    ::KillTimer(hwnd(), qv::TIMER_UPDATE_CHECK);
    if (theApp.m_dwFlags & qv::FLAG_CHECK_UPDATES)
        ::SetTimer(hwnd(), qv::TIMER_UPDATE_CHECK, update::SystemUpdateCheckPeriodMs(), nullptr);
}

void CSwitchDlg::OnStartupTick() {
    ::KillTimer(hwnd(), qv::TIMER_STARTUP);
    // Creating the hidden window may have taken the foreground from the
    // window the user was in.
    if (m_hwndPrevForeground) {
        if (!m_bVisible) ForceForegroundWindow(m_hwndPrevForeground, FALSE);
        m_hwndPrevForeground = nullptr;
    }

    if (!(theApp.m_dwFlags & qv::FLAG_SHOW_WELCOME)) return;
    // Cleared and stored before the balloon, so that it comes once even
    // when the shell cannot show it.
    theApp.m_dwFlags &= ~qv::FLAG_SHOW_WELCOME;
    theApp.SaveSettings();
    const std::wstring title = kit::ResString(IDS_WELCOME_TITLE);
    const std::wstring text = kit::ResString(IDS_WELCOME_TEXT);
    const kit::UniqueIcon icon(static_cast<HICON>(
        ::LoadImageW(kit::ResourceModule(), MAKEINTRESOURCEW(IDI_MAINFRAME), IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
    m_trayIcon.ShowBalloon(title, text, NIIF_USER | NIIF_LARGE_ICON, 10000, icon.get());
}

void CSwitchDlg::OnUpdateCheckTick() {
    if (!(theApp.m_dwFlags & qv::FLAG_CHECK_UPDATES)) {
        ::KillTimer(hwnd(), qv::TIMER_UPDATE_CHECK);
        return;
    }
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    const int64_t now = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    // A silent check: only a newer version is reported.
    if (qv::UpdateCheckDue(now, theApp.ReadLastUpdate())) StartUpdateCheck(FALSE);
}
