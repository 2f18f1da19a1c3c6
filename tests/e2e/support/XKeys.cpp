#include "tests/e2e/support/XKeys.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "kit/Handle.h"
#include "tests/e2e/support/Wait.h"

namespace e2e {
namespace {

// Wine starts a Linux binary given by its Unix path on drive Z:, but hands
// back no process to wait on: the shell around xdotool writes its exit code
// to a file when it is done, and the driver waits for that file.
constexpr wchar_t kShell[] = L"Z:\\bin\\sh";
constexpr wchar_t kXdotool[] = L"Z:\\usr\\bin\\xdotool";

bool RunXdotool(const std::string& args) {
    static int calls = 0;
    const std::string done = "/tmp/quorvex-xkeys-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(++calls);
    const std::string script = "/usr/bin/xdotool " + args + "; echo $? > " + done + ".part && mv " + done +
                               ".part " + done;
    std::wstring cmd = std::wstring(kShell) + L" -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi))
        return false;
    // Real handles only when Wine ran it as a Windows process after all.
    if (pi.hProcess != INVALID_HANDLE_VALUE && pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread != INVALID_HANDLE_VALUE && pi.hThread) ::CloseHandle(pi.hThread);

    std::wstring path = L"Z:" + std::wstring(done.begin(), done.end());
    std::replace(path.begin(), path.end(), L'/', L'\\');
    std::string code;
    const bool ended = WaitUntil(
        [&] {
            kit::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
            if (!file) return false;
            char buffer[16] = {};
            DWORD read = 0;
            ::ReadFile(file.get(), buffer, sizeof buffer - 1, &read, nullptr);
            code.assign(buffer, read);
            return true;
        },
        std::chrono::milliseconds(10000));
    ::DeleteFileW(path.c_str());
    return ended && code.rfind("0", 0) == 0;
}

}  // namespace

bool XKeys::Down(const std::string& key) {
    if (!RunXdotool("keydown " + key)) return false;
    m_held.push_back(key);
    return true;
}

bool XKeys::Up(const std::string& key) {
    auto it = std::find(m_held.rbegin(), m_held.rend(), key);
    if (it != m_held.rend()) m_held.erase(std::next(it).base());
    return RunXdotool("keyup " + key);
}

bool XKeys::Tap(const std::string& key) { return RunXdotool("key " + key); }

void XKeys::ReleaseAll() {
    while (!m_held.empty()) {
        const std::string key = m_held.back();
        m_held.pop_back();
        RunXdotool("keyup " + key);
    }
}

bool XKeys::Available() {
    return ::GetFileAttributesW(kXdotool) != INVALID_FILE_ATTRIBUTES &&
           ::GetFileAttributesW(kShell) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace e2e
