/*
 * Loads one sub-popup of a menu resource and, at each Track, lets the caller set every command
 * item's state through CmdUI before showing it themed. UpdateItems walks the popup and its
 * submenus depth-first, and CmdUI addresses each item by command id in the menu that holds it.
 */
#include "kit/PopupMenu.h"

#include "kit/MenuTheme.h"
#include "kit/ResourceManager.h"

namespace kit {
namespace {

void UpdateItems(HMENU menu, const UpdateHandler& update) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(menu, i, TRUE, &info)) continue;
        if (info.hSubMenu) {
            UpdateItems(info.hSubMenu, update);
        } else if (!(info.fType & MFT_SEPARATOR) && info.wID != 0) {
            CmdUI ui(menu, info.wID);
            update(ui);
        }
    }
}

}  // namespace

void CmdUI::SetCheck(bool checked) {
    ::CheckMenuItem(m_menu, m_id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CmdUI::SetRadio(bool checked) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    if (!::GetMenuItemInfoW(m_menu, m_id, FALSE, &info)) return;
    info.fType |= MFT_RADIOCHECK;
    info.fState = checked ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    ::SetMenuItemInfoW(m_menu, m_id, FALSE, &info);
}

void CmdUI::Enable(bool enabled) {
    ::EnableMenuItem(m_menu, m_id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

PopupMenu::PopupMenu(UINT menuId, int index) : m_menu(Resources().LoadMenu(menuId)) {
    if (m_menu) m_popup = ::GetSubMenu(m_menu.get(), index);
}

UINT PopupMenu::Track(HWND owner, POINT pt, UINT flags, const UpdateHandler& update, UINT defaultId) {
    if (!m_popup) return 0;
    if (update) UpdateItems(m_popup, update);
    if (defaultId) ::SetMenuDefaultItem(m_popup, defaultId, FALSE);
    // The scope lives until Track returns, so it covers the whole TrackPopupMenu loop in which the
    // owner receives the measure and draw messages.
    ThemedMenuScope theme(owner, m_popup);
    const UINT id = static_cast<UINT>(
        ::TrackPopupMenu(m_popup, flags | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, 0, owner, nullptr));
    // Lets the menu close for good when the owner was not the foreground.
    ::PostMessageW(owner, WM_NULL, 0, 0);
    // With TPM_RETURNCMD the menu sends no command itself, so the chosen id is sent here.
    if (id) ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return id;
}

}  // namespace kit
