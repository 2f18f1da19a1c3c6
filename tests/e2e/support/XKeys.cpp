#include "tests/e2e/support/XKeys.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "tests/e2e/support/UnixCommand.h"

namespace e2e {
namespace {

// Under a shell that reports when xdotool is done (see UnixCommand.h).
constexpr wchar_t kXdotool[] = L"Z:\\usr\\bin\\xdotool";

bool RunXdotool(const std::string& args) {
    return RunUnixCommand("/usr/bin/xdotool " + args, std::chrono::milliseconds(10000)) == 0;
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
           ::GetFileAttributesW(L"Z:\\bin\\sh") != INVALID_FILE_ATTRIBUTES;
}

}  // namespace e2e
