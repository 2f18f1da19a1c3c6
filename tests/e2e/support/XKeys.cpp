#include "tests/e2e/support/XKeys.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/support/Wait.h"

namespace e2e {
namespace {

// Wine starts a Linux binary given by its Unix path on drive Z:, but the
// handle it gives back for such a process cannot be waited on (the wait
// fails at once). So xdotool runs under a shell that writes its exit code
// into a marker file once it is done, and the driver waits for that file.
constexpr wchar_t kXdotool[] = L"Z:\\usr\\bin\\xdotool";
constexpr wchar_t kShell[] = L"Z:\\bin\\sh";

bool RunXdotool(const std::string& args) {
    static int counter = 0;
    const std::string marker =
        "/tmp/qv-xdotool-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
    const std::string script =
        "/usr/bin/xdotool " + args + "; echo $? > " + marker + ".tmp; mv " + marker + ".tmp " + marker;
    std::wstring cmd = std::wstring(kShell) + L" -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi))
        return false;
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    if (pi.hThread) ::CloseHandle(pi.hThread);

    std::wstring dosMarker = L"Z:" + std::wstring(marker.begin(), marker.end());
    std::replace(dosMarker.begin(), dosMarker.end(), L'/', L'\\');
    if (!WaitUntil([&] { return ::GetFileAttributesW(dosMarker.c_str()) != INVALID_FILE_ATTRIBUTES; },
                   std::chrono::milliseconds(10000)))
        return false;
    char code[16] = {};
    if (FILE* f = ::_wfopen(dosMarker.c_str(), L"rb")) {
        std::fread(code, 1, sizeof code - 1, f);
        std::fclose(f);
    }
    ::DeleteFileW(dosMarker.c_str());
    return std::atoi(code) == 0 && code[0] != '\0';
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
