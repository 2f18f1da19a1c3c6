/*
 * Follows a window's owner chain to its last owner, stopping at no owner, at the shell window, or
 * at a repeated window.
 */
#include "core/OwnerRoot.h"

#include <algorithm>
#include <vector>

namespace qv {

WindowId OwnerRoot(WindowId window, WindowId shell, const std::function<WindowId(WindowId)>& ownerOf) {
    // The starting window is in seen as well, so a chain looping back to it stops too.
    std::vector<WindowId> seen{window};
    WindowId root = window;
    for (;;) {
        const WindowId owner = ownerOf(root);
        if (owner == 0 || owner == shell) break;
        if (std::find(seen.begin(), seen.end(), owner) != seen.end()) break;
        seen.push_back(owner);
        root = owner;
    }
    return root;
}

}  // namespace qv
