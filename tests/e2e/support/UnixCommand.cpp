#include "tests/e2e/support/UnixCommand.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>

#include "kit/Handle.h"

namespace e2e {

namespace {

// The text of a small file; nothing when it does not exist.
std::optional<std::string> ReadSmallFile(const std::string& unixPath) {
    kit::UniqueFile file(::CreateFileW(WindowsPath(unixPath).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
    if (!file) return std::nullopt;
    char buffer[32] = {};
    DWORD read = 0;
    ::ReadFile(file.get(), buffer, sizeof buffer - 1, &read, nullptr);
    return std::string(buffer, read);
}

// `text` as one word for /bin/sh, in single quotes.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

UnixCommand::~UnixCommand() { Forget(); }

void UnixCommand::Forget() {
    End();
    for (const std::string& file : {m_statusFile, m_groupFile})
        if (!file.empty()) ::DeleteFileW(WindowsPath(file).c_str());
    m_statusFile.clear();
    m_groupFile.clear();
}

bool UnixCommand::Start(const std::string& script) {
    Forget();
    const std::string base = UniqueTempPath("cmd");
    m_statusFile = base + ".status";
    m_groupFile = base + ".group";
    // setsid gives the command a process group of its own, whose id is the
    // pid that $! names (a background child of this shell is no group
    // leader, so setsid need not fork). The status goes to a side name
    // first, so that it is whole once it exists; the group id is read only
    // once its line is complete.
    const std::string wrapped = "setsid /bin/sh -c " + ShellQuoted(script) + " & echo $! > " + m_groupFile +
                                "; wait $!; echo $? > " + m_statusFile + ".part; mv " + m_statusFile + ".part " +
                                m_statusFile;
    std::wstring cmd = L"Z:\\bin\\sh -c \"" + std::wstring(wrapped.begin(), wrapped.end()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi)) {
        m_statusFile.clear();
        m_groupFile.clear();
        return false;
    }
    // Nothing in `pi` is ours to close: for a Linux program Wine makes no
    // process and leaves the handles and ids unset, so that the thread
    // handle holds whatever was on the stack, at times a live handle of the
    // driver's (closing it broke a test thread's join).
    return true;
}

std::optional<int> UnixCommand::Status() const {
    if (m_statusFile.empty()) return std::nullopt;
    const std::optional<std::string> text = ReadSmallFile(m_statusFile);
    if (!text) return std::nullopt;
    return std::atoi(text->c_str());
}

std::optional<int> UnixCommand::GroupId() const {
    if (m_groupFile.empty()) return std::nullopt;
    const std::optional<std::string> text = ReadSmallFile(m_groupFile);
    if (!text || text->empty() || text->back() != '\n') return std::nullopt;
    const int group = std::atoi(text->c_str());
    if (group <= 1) return std::nullopt;
    return group;
}

std::optional<int> UnixCommand::Wait(std::chrono::milliseconds timeout) const {
    std::optional<int> status;
    WaitUntil([&] { return (status = Status()).has_value(); }, timeout);
    return status;
}

bool UnixCommand::End() {
    if (m_statusFile.empty() || Status()) return true;
    // The shell writes the group id right after the start.
    std::optional<int> group;
    WaitUntil([&] { return (group = GroupId()).has_value() || Status().has_value(); });
    if (Status()) return true;
    if (!group) return false;
    // The whole group, not just its leader: the leader may end before what
    // it started (a program under Wine, say). SIGKILL for what is left after
    // three seconds; zombies do not count, since nothing may reap them soon.
    // (dash's kill takes no "--": the negative pid follows the signal.)
    const std::string id = std::to_string(*group);
    RunUnixCommand("kill -TERM -" + id + " 2>/dev/null; i=0; while ps -e -o pgid=,stat= | grep -q '^ *" + id +
                       " [^Z]' && [ $i -lt 30 ]; do sleep 0.1; i=$((i + 1)); done; kill -KILL -" + id +
                       " 2>/dev/null; true",
                   std::chrono::milliseconds(15000));
    return Wait().has_value();
}

std::optional<int> RunUnixCommand(const std::string& script, std::chrono::milliseconds timeout) {
    UnixCommand command;
    if (!command.Start(script)) return std::nullopt;
    return command.Wait(timeout);  // the destructor ends a command that is still running
}

std::string UniqueTempPath(const std::string& what) {
    GUID guid{};
    if (FAILED(::CoCreateGuid(&guid))) {
        std::fprintf(stderr, "UniqueTempPath: CoCreateGuid failed\n");
        std::abort();
    }
    char text[40];
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return "/tmp/quorvex-e2e-" + what + "-" + text;
}

std::string UnixPath(const std::wstring& windowsPath) {
    if (windowsPath.size() < 2 || (windowsPath[0] != L'Z' && windowsPath[0] != L'z') || windowsPath[1] != L':')
        return {};
    std::string path;
    for (size_t i = 2; i < windowsPath.size(); ++i)
        path += windowsPath[i] == L'\\' ? '/' : static_cast<char>(windowsPath[i]);
    return path;
}

std::wstring WindowsPath(const std::string& unixPath) {
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return path;
}

}  // namespace e2e
