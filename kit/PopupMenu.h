// A popup of a menu resource, loaded fresh through the resource manager at
// every show (so a language change shows at once), with its check, radio and
// enable marks set by the owner just before it opens.
#pragma once

#include <windows.h>

#include <functional>

#include "kit/Handle.h"

namespace kit {

// What an update handler may change on one command item of an opening popup.
class CmdUI {
public:
    CmdUI(HMENU menu, UINT id) : m_menu(menu), m_id(id) {}
    UINT Id() const { return m_id; }
    void SetCheck(bool checked);
    // A filled dot in place of the tick, for one choice out of several.
    void SetRadio(bool checked);
    void Enable(bool enabled);

private:
    HMENU m_menu;
    UINT m_id;
};

using UpdateHandler = std::function<void(CmdUI&)>;

class PopupMenu {
public:
    // Sub-popup `index` of menu resource `menuId`; empty when either is
    // missing.
    PopupMenu(UINT menuId, int index);
    explicit operator bool() const { return m_popup != nullptr; }
    HMENU get() const { return m_popup; }

    // Shows the popup at pt (screen coordinates) and waits until it closes.
    // `update` sees every command item first, submenus included. A chosen
    // command is sent to the owner as WM_COMMAND before Track returns; the
    // result is its id, 0 when the popup was dismissed.
    UINT Track(HWND owner, POINT pt, UINT flags, const UpdateHandler& update, UINT defaultId = 0);

private:
    UniqueMenu m_menu;
    HMENU m_popup = nullptr;
};

}  // namespace kit
