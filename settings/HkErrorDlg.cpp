/*
 * Shows the hotkeys whose registration failed in a two-column list and lets the user switch the
 * warning off. The constructor keeps copies of both hotkey words and a reference to the caller's
 * options word. OnInitDialog builds one row per word whose HOTKEY_FAILED bit is set. The check box
 * writes FLAG_NO_HOTKEY_ERROR straight into that referenced word, so the caller sees the change
 * however the dialog ends.
 */
#include "settings/HkErrorDlg.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <string>

#include "core/Options.h"
#include "kit/CenterWindow.h"
#include "kit/Dpi.h"
#include "kit/ResourceManager.h"
#include "kit/VisualStyle.h"
#include "res/resource.h"
#include "settings/HotkeyText.h"

namespace {
// Width of the description column in 96-DPI units; kit::ScaleX converts it, and the key column
// takes the rest of the list's client width.
constexpr int kDescriptionWidth = 140;  // at 96 DPI
}

CHkErrorDlg::CHkErrorDlg(DWORD hotkey1, DWORD hotkey2, DWORD& flags)
    : kit::Dialog(kit::Resources().LoadDialogTemplate(IDD_HKERROR_DIALOG)), m_hotkeys{hotkey1, hotkey2}, m_flags(flags) {}

BOOL CHkErrorDlg::OnInitDialog() {
    kit::CenterWindow(hwnd());
    m_listHotkeys = Item(IDC_HOTKEY_LIST);
    kit::EnableThemeDialogTexture(hwnd(), ETDT_ENABLETAB);

    // STM_SETICON returns the icon the static held before; once the system warning icon replaces
    // it, that old icon is destroyed here.
    HICON old = reinterpret_cast<HICON>(::SendDlgItemMessageW(
        hwnd(), IDC_ERROR_ICON, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_WARNING)), 0));
    if (old) ::DestroyIcon(old);

    ListView_SetExtendedListViewStyleEx(m_listHotkeys, 0,
                                        LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    kit::SetWindowTheme(m_listHotkeys, L"Explorer", nullptr);

    RECT rc{};
    ::GetClientRect(m_listHotkeys, &rc);
    const int description = kit::ScaleX(kDescriptionWidth);
    std::wstring title = kit::ResString(IDS_DESCRIPTION);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = description;
    column.pszText = title.data();
    column.iSubItem = 0;
    ListView_InsertColumn(m_listHotkeys, 0, &column);
    title = kit::ResString(IDS_HOTKEY);
    column.cx = rc.right - description;
    column.pszText = title.data();
    column.iSubItem = 1;
    ListView_InsertColumn(m_listHotkeys, 1, &column);

    int row = 0;
    for (int i = 0; i < 2; ++i) {
        // Only failed hotkeys get a row, so the list has zero, one or two rows; `row` counts the
        // inserted rows, not `i`.
        if (!(m_hotkeys[i] & qv::HOTKEY_FAILED)) continue;
        // Relies on IDS_HOTKEY2 coming right after IDS_HOTKEY1 among the string ids.
        std::wstring name = kit::ResString(IDS_HOTKEY1 + i);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = name.data();
        const int index = ListView_InsertItem(m_listHotkeys, &item);
        std::wstring keys;
        ::HotkeyToText(m_hotkeys[i] & 0xFF, (m_hotkeys[i] >> 8) & 0xFF, keys);
        ListView_SetItemText(m_listHotkeys, index, 1, keys.data());
        ++row;
    }

    // The rows may have brought a scroll bar: fill what is left.
    ::GetClientRect(m_listHotkeys, &rc);
    ListView_SetColumnWidth(m_listHotkeys, 1, rc.right - description);
    return TRUE;
}

bool CHkErrorDlg::OnCommand(WORD id, WORD code, HWND control) {
    if (id == IDC_DONT_SHOW && code == BN_CLICKED) {
        OnDontShowAgain();
        return true;
    }
    return kit::Dialog::OnCommand(id, code, control);
}

// Takes effect at once, not on OK: the next save of the options stores it.
void CHkErrorDlg::OnDontShowAgain() {
    if (::IsDlgButtonChecked(hwnd(), IDC_DONT_SHOW) == BST_CHECKED) {
        m_flags |= qv::FLAG_NO_HOTKEY_ERROR;
    } else {
        m_flags &= ~qv::FLAG_NO_HOTKEY_ERROR;
    }
}

// The dialog's result is dropped; only the flags reference carries anything back.
void ShowHotkeyErrorDialog(HWND owner, DWORD hotkey1, DWORD hotkey2, DWORD& flags) {
    CHkErrorDlg dlg(hotkey1, hotkey2, flags);
    dlg.DoModal(owner);
}
