#include "tests/e2e/support/XKeys.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/e2e/support/UnixCommand.h"

namespace e2e {
namespace {

// Under a shell that reports when xdotool is done (see UnixCommand.h).
constexpr wchar_t kXdotool[] = L"Z:\\usr\\bin\\xdotool";

// The X server sends keys to its focus window, and only keys that reach a
// window of Wine's reach the programs. A window manager keeps that focus on
// the active window; without one, Wine sets it itself, but the X server
// drops such a request when Wine's guess of the server's time falls before
// the last focus change, as it can on a busy machine. The focus then stays
// on the root window where the switcher left it on hiding, and every key
// after that is lost. So the keys go to the X window behind the foreground
// window, which Wine records on it, as a window manager would see to.
std::string FocusOnForeground() {
    HWND foreground = ::GetForegroundWindow();
    if (!foreground || !::IsWindowVisible(foreground)) return {};
    const auto xid = reinterpret_cast<uintptr_t>(::GetPropW(foreground, L"__wine_x11_whole_window"));
    return xid ? "windowfocus --sync " + std::to_string(xid) + " " : std::string();
}

bool RunXdotool(const std::string& args) {
    return RunUnixCommand("/usr/bin/xdotool " + FocusOnForeground() + args, std::chrono::milliseconds(10000)) == 0;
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
