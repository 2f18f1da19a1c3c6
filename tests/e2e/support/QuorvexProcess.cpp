/*
 * Starts Quorvex.exe from the driver's folder with CreateProcessW, keeps its process handle and
 * id, and finds its switcher window by class and title among all top-level windows. Ending goes
 * through that window first: an exit message is posted, and a copy that does not end within the
 * wait is terminated with kKilledExitCode. Start ends any earlier copy before starting another,
 * and the destructor calls End. EndStrayCopies takes the same post-then-kill path for copies this
 * object did not start.
 */
#include "tests/e2e/support/QuorvexProcess.h"

#include "core/FixedTexts.h"
#include "core/Options.h"
#include "kit/ModulePath.h"

namespace e2e {

namespace {

// Marks a copy that the driver had to kill.
constexpr UINT kKilledExitCode = 0xE2E;

void PostExit(HWND switcher) { ::PostMessageW(switcher, qv::WM_SWITCHER, qv::SWITCH_REMOTE, qv::CMDLINE_EXIT); }

// True only for a signalled handle; a timeout or a failed wait gives false.
bool WaitForHandle(HANDLE h, std::chrono::milliseconds timeout) {
    return ::WaitForSingleObject(h, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

// Ends a process that did not end by itself and waits until it is gone.
void Kill(HANDLE process) {
    ::TerminateProcess(process, kKilledExitCode);
    // The wait's result is not checked; Kill returns either way, after at most kTimeout.
    WaitForHandle(process, kTimeout);
}

}  // namespace

std::wstring QuorvexProcess::ExePath() {
    return GetModuleDirectory() + L"Quorvex.exe";
}

bool QuorvexProcess::Start(const std::wstring& args) {
    End();
    const std::wstring exe = ExePath();
    // The path is quoted so that spaces in the folder name do not split the first argument.
    std::wstring cmdLine = L"\"" + exe + L"\"";
    if (!args.empty()) cmdLine += L" " + args;

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    m_startError = 0;
    // cmdLine.data() is passed because CreateProcessW may write into the command-line buffer.
    if (!::CreateProcessW(exe.c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        m_startError = ::GetLastError();
        return false;
    }
    ::CloseHandle(pi.hThread);
    // Only the thread handle is closed; the process handle serves IsRunning, the waits and
    // ExitCode.
    m_process.reset(pi.hProcess);
    m_pid = pi.dwProcessId;
    // A switcher found for an earlier copy would belong to another process.
    m_switcher = nullptr;
    return true;
}

std::wstring QuorvexProcess::StartFailure() const {
    if (m_startError == 0) return {};
    std::wstring failure = L"cannot start " + ExePath() + L": error " + std::to_wstring(m_startError);
    wchar_t* text = nullptr;
    // FormatMessageW allocates the text itself, hence the cast of &text and the LocalFree below.
    const DWORD len = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        m_startError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (len > 0) {
        std::wstring message(text, len);
        // System messages end in a line break; trimming keeps the failure text on one line.
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
            message.pop_back();
        failure += L" (" + message + L")";
    }
    ::LocalFree(text);
    return failure;
}

bool QuorvexProcess::IsRunning() const {
    // A zero wait reports the state without blocking: WAIT_TIMEOUT means not yet ended. Without a
    // handle, the copy counts as not running.
    return m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT;
}

HWND QuorvexProcess::WaitForSwitcher(std::chrono::milliseconds timeout) {
    if (!m_process) return nullptr;
    // Each lookup is stored in m_switcher, so Switcher gives the last result even after a timeout.
    WaitUntil([&] {
        m_switcher = FindSwitcher(m_pid);
        // A copy that ended early will never show one: stop waiting.
        return m_switcher != nullptr || !IsRunning();
    }, timeout);
    return m_switcher;
}

bool QuorvexProcess::WaitForExit(std::chrono::milliseconds timeout) {
    return !m_process || WaitForHandle(m_process.get(), timeout);
}

std::optional<DWORD> QuorvexProcess::ExitCode() const {
    DWORD code = 0;
    // While the process runs there is no exit code to give, rather than STILL_ACTIVE.
    if (!m_process || IsRunning() || !::GetExitCodeProcess(m_process.get(), &code)) return std::nullopt;
    return code;
}

bool QuorvexProcess::End() {
    // Also true with no process at all, as before the first Start.
    if (!IsRunning()) return true;
    if (HWND switcher = FindSwitcher(m_pid)) {
        PostExit(switcher);
        // Without a switcher, or when the posted exit is not followed by the end within kTimeout,
        // the copy is killed and End returns false.
        if (WaitForExit()) return true;
    }
    Kill(m_process.get());
    return false;
}

std::optional<DWORD> RunToEnd(const std::wstring& args, std::chrono::milliseconds timeout) {
    QuorvexProcess run;
    if (!run.Start(args)) return std::nullopt;
    // The destructor's End asks the copy to exit and kills it if it does not.
    if (!run.WaitForExit(timeout)) return std::nullopt;  // the destructor ends it
    return run.ExitCode();
}

std::vector<HWND> AllSwitchers() {
    std::vector<HWND> found;
    HWND after = nullptr;
    while ((after = ::FindWindowExW(nullptr, after, L"#32770", qv::SWITCHER_TITLE)) != nullptr) found.push_back(after);
    return found;
}

HWND FindSwitcher(DWORD pid) {
    for (HWND hwnd : AllSwitchers()) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid) return hwnd;
    }
    return nullptr;
}

void EndStrayCopies() {
    for (HWND hwnd : AllSwitchers()) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        // The handle is opened before the exit is posted, so the wait can still follow the process
        // while it ends.
        kit::UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid));
        PostExit(hwnd);
        // A copy whose process could not be opened gets only the posted exit.
        if (process && !WaitForHandle(process.get(), kTimeout)) Kill(process.get());
    }
}

}  // namespace e2e
