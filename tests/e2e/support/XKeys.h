// Keys pressed through the X server (xdotool's XTest), as a physical keyboard
// would press them. Wine forgets a key held only through SendInput as soon as
// the X focus moves, so a key that must stay down across a focus change (Alt
// while the switcher takes the focus, a held hotkey) goes this way. Keys still
// held when the object goes away are released.
#pragma once

#include <string>
#include <vector>

namespace e2e {

class XKeys {
public:
    XKeys() = default;
    ~XKeys() { ReleaseAll(); }
    XKeys(const XKeys&) = delete;
    XKeys& operator=(const XKeys&) = delete;

    // X key names as xdotool takes them: "Alt_L", "Tab", "shift+Tab", "F4".
    bool Down(const std::string& key);
    bool Up(const std::string& key);
    bool Tap(const std::string& key);
    void ReleaseAll();

    // Whether xdotool can be started from here at all.
    static bool Available();

private:
    std::vector<std::string> m_held;
};

}  // namespace e2e
