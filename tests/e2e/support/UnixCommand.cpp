#include "tests/e2e/support/UnixCommand.h"

#include <windows.h>

#include <algorithm>

#include "kit/Handle.h"

namespace e2e {

UnixCommand::~UnixCommand() {
    if (!m_statusFile.empty()) ::DeleteFileW(m_statusFile.c_str());
}

bool UnixCommand::Start(const std::string& script) {
    static int count = 0;
    const std::string status =
        "/tmp/quorvex-e2e-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count);
    // The status goes to a side name first, so the file is whole once it exists.
    const std::string wrapped = "(" + script + "); echo $? > " + status + ".part; mv " + status + ".part " + status;
    std::wstring cmd = L"Z:\\bin\\sh -c \"" + std::wstring(wrapped.begin(), wrapped.end()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi))
        return false;
    for (HANDLE h : {pi.hProcess, pi.hThread}) {
        if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
    m_statusFile = L"Z:" + std::wstring(status.begin(), status.end());
    std::replace(m_statusFile.begin(), m_statusFile.end(), L'/', L'\\');
    return true;
}

std::optional<int> UnixCommand::Status() const {
    if (m_statusFile.empty()) return std::nullopt;
    kit::UniqueFile file(::CreateFileW(m_statusFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return std::nullopt;
    char buffer[16] = {};
    DWORD read = 0;
    ::ReadFile(file.get(), buffer, sizeof buffer - 1, &read, nullptr);
    return std::atoi(buffer);
}

std::optional<int> UnixCommand::Wait(std::chrono::milliseconds timeout) const {
    std::optional<int> status;
    WaitUntil([&] { return (status = Status()).has_value(); }, timeout);
    return status;
}

std::optional<int> RunUnixCommand(const std::string& script, std::chrono::milliseconds timeout) {
    UnixCommand command;
    if (!command.Start(script)) return std::nullopt;
    return command.Wait(timeout);
}

std::string UnixPath(const std::wstring& windowsPath) {
    if (windowsPath.size() < 2 || (windowsPath[0] != L'Z' && windowsPath[0] != L'z') || windowsPath[1] != L':')
        return {};
    std::string path;
    for (size_t i = 2; i < windowsPath.size(); ++i)
        path += windowsPath[i] == L'\\' ? '/' : static_cast<char>(windowsPath[i]);
    return path;
}

}  // namespace e2e
