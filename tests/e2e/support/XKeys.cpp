#include "tests/e2e/support/XKeys.h"

#include <windows.h>

#include <algorithm>

#include "kit/Handle.h"

namespace e2e {
namespace {

// Wine starts a Linux binary given by its Unix path on drive Z:.
constexpr wchar_t kXdotool[] = L"Z:\\usr\\bin\\xdotool";

bool RunXdotool(const std::string& args) {
    std::wstring cmd = std::wstring(kXdotool) + L" " + std::wstring(args.begin(), args.end());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi))
        return false;
    kit::UniqueHandle process(pi.hProcess);
    kit::UniqueHandle thread(pi.hThread);
    if (::WaitForSingleObject(process.get(), 10000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        return false;
    }
    DWORD code = 1;
    ::GetExitCodeProcess(process.get(), &code);
    return code == 0;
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

bool XKeys::Available() { return ::GetFileAttributesW(kXdotool) != INVALID_FILE_ATTRIBUTES; }

}  // namespace e2e
