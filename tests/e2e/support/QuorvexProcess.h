// One started copy of the real Quorvex.exe, found beside the test driver.
// The destructor makes sure the copy is gone, so no test leaves one running.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/Handle.h"
#include "tests/e2e/support/Wait.h"

namespace e2e {

class QuorvexProcess {
public:
    QuorvexProcess() = default;
    ~QuorvexProcess() { End(); }
    QuorvexProcess(const QuorvexProcess&) = delete;
    QuorvexProcess& operator=(const QuorvexProcess&) = delete;

    // The full path of Quorvex.exe in the driver's own folder.
    static std::wstring ExePath();

    // Starts the program with the given arguments; false when it could not
    // be started (the copy started before, if any, is ended first).
    bool Start(const std::wstring& args = L"");
    // Why the last Start failed, with the system's error code and text, for
    // a test's failure message; empty after a successful start.
    std::wstring StartFailure() const;

    DWORD Pid() const { return m_pid; }
    bool IsRunning() const;

    // The hidden switcher window that this copy creates at start-up; NULL
    // when it has not appeared within the timeout.
    HWND WaitForSwitcher(std::chrono::milliseconds timeout = kTimeout);
    HWND Switcher() const { return m_switcher; }

    bool WaitForExit(std::chrono::milliseconds timeout = kTimeout);
    // The exit code once the process has ended.
    std::optional<DWORD> ExitCode() const;

    // Asks this very copy to exit (through its own window, as a second start
    // with /exit would) and waits; kills it when it does not end. True when
    // it ended by itself or was not running.
    bool End();

private:
    kit::UniqueHandle m_process;
    DWORD m_pid = 0;
    HWND m_switcher = nullptr;
    DWORD m_startError = 0;
};

// Runs Quorvex.exe with the arguments to its end and gives its exit code;
// nothing when it was still running after the timeout (it is then killed).
std::optional<DWORD> RunToEnd(const std::wstring& args, std::chrono::milliseconds timeout = kTimeout);

// The switcher windows of all running copies, in z-order.
std::vector<HWND> AllSwitchers();
// The switcher window of the copy with this process id, or NULL.
HWND FindSwitcher(DWORD pid);

// Ends copies that an earlier, broken-off run of the driver left behind, so
// that a first start really is the first.
void EndStrayCopies();

}  // namespace e2e
