/*
 * Picks a task's large and small icons in order of preference: the window's WM_GETICON answers,
 * then its class icons, then the shell's icons of its image path, then the system default.
 * ShellIconCache remembers each shell answer per path and size until Clear, asking program facts
 * when it has them and the platform otherwise.
 */
#include "core/TaskIcons.h"

namespace qv {

std::optional<IconId> ShellIconCache::Get(TaskPlatform& platform, const std::wstring& path, bool small) {
    auto key = std::make_pair(path, small);
    auto it = m_icons.find(key);
    // A failed shell call is kept as nullopt, so the same path and size are not asked again before
    // Clear.
    if (it == m_icons.end()) {
        std::optional<IconId> icon = m_facts ? m_facts->ShellIcon(path, small) : platform.ShellIcon(path, small);
        it = m_icons.emplace(std::move(key), icon).first;
    }
    return it->second;
}

TaskIcons GetWindowIcons(TaskPlatform& platform, WindowId hwnd, const std::wstring& path,
                         ShellIconCache* shellIcons) {
    auto shellIcon = [&](bool small) {
        return shellIcons ? shellIcons->Get(platform, path, small) : platform.ShellIcon(path, small);
    };
    TaskIcons icons;
    IconReply big = platform.SendGetIcon(hwnd, IconKind::Big);
    if (big.sent) icons.big = big.icon;
    if (!icons.big) icons.big = platform.ClassIcon(hwnd, false);

    // An unsent big request from a hung window sends nothing more; small stays 0 here and is
    // filled below.
    if (big.sent || !big.hung) {
        IconReply small = platform.SendGetIcon(hwnd, IconKind::Small);
        if (small.sent && small.icon) {
            icons.small = small.icon;
        } else if (!small.sent && small.hung) {
            icons.small = platform.ClassIcon(hwnd, true);
        } else {
            // Either a sent reply carried no icon or the send failed without a hang; Small2 is
            // tried before the class icon.
            IconReply small2 = platform.SendGetIcon(hwnd, IconKind::Small2);
            icons.small = small2.sent && small2.icon ? small2.icon : platform.ClassIcon(hwnd, true);
        }
    }

    if (!icons.big) {
        std::optional<IconId> shellBig;
        if (!path.empty()) shellBig = shellIcon(false);
        if (shellBig) {
            icons.big = *shellBig;
            // The shell's small icon replaces the window's own small icon, keeping the pair from
            // one source.
            if (std::optional<IconId> shellSmall = shellIcon(true)) icons.small = *shellSmall;
        } else if (icons.small) {
            icons.big = icons.small;
        } else {
            icons.big = platform.DefaultIcon(false);
            icons.small = platform.DefaultIcon(true);
        }
    }
    // Falling back to big keeps small non-zero whenever big is.
    if (!icons.small) icons.small = icons.big;
    return icons;
}

}  // namespace qv
