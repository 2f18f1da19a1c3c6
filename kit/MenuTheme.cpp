/*
 * Draws a popup menu and its submenus in the paint palette's colours while a ThemedMenuScope
 * lives. The constructor makes the menu fonts and background brush, Prepare marks each item
 * owner-drawn and hangs an ItemData on it, and a subclass of the owner window catches
 * WM_MEASUREITEM and WM_DRAWITEM. SubclassProc hands only items whose data this scope holds to
 * Measure and Draw. The scope must outlive the menu loop, since the subclass reference and every
 * item's data point into it.
 */
#include "kit/MenuTheme.h"

#include <commctrl.h>

#include "kit/Dpi.h"
#include "kit/Gdi.h"
#include "kit/Theme.h"

namespace kit {

// One per prepared item, owned by m_items; its address is the item's dwItemData, which Owns
// matches and Measure and Draw read back.
struct ThemedMenuScope::ItemData {
    std::wstring text;  // the caption; after a tab, the shortcut
    bool separator = false;
    bool submenu = false;
};

namespace {

constexpr UINT_PTR kSubclassId = 0x4D4E55;  // "MNU"


// Columns at 96 DPI: the check box, the gap before the shortcut, the
// submenu arrow.
constexpr int kCheckColumn = 28;
constexpr int kShortcutGap = 32;
constexpr int kArrowColumn = 20;
// Row heights at 96 DPI; a separator row is 7 pixels with its line in the middle.
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;

}  // namespace

ThemedMenuScope::ThemedMenuScope(HWND owner, HMENU popup) : m_owner(owner) {
    if (!owner || !popup) return;
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    // If the metrics cannot be read both fonts stay empty, and Measure and Draw keep whatever font
    // the DC already holds.
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        m_font.reset(::CreateFontIndirectW(&ncm.lfMenuFont));
        LOGFONTW bold = ncm.lfMenuFont;
        bold.lfWeight = FW_BOLD;
        m_boldFont.reset(::CreateFontIndirectW(&bold));
    }
    m_background.reset(::CreateSolidBrush(PaintPalette().menuBackground));
    Prepare(popup);
    // Subclassing comes last, once every item carries its ItemData, and passes this scope to
    // SubclassProc as the reference data.
    m_subclassed = ::SetWindowSubclass(owner, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ThemedMenuScope::~ThemedMenuScope() {
    if (m_subclassed) ::RemoveWindowSubclass(m_owner, SubclassProc, kSubclassId);
}

void ThemedMenuScope::Prepare(HMENU menu) {
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_BACKGROUND;
    mi.hbrBack = m_background.get();
    ::SetMenuInfo(menu, &mi);

    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // A caption longer than 255 characters comes back cut to fit this buffer.
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        if (!::GetMenuItemInfoW(menu, i, TRUE, &info)) continue;
        auto data = std::make_unique<ItemData>();
        data->separator = (info.fType & MFT_SEPARATOR) != 0;
        data->submenu = info.hSubMenu != nullptr;
        data->text = data->separator ? std::wstring() : std::wstring(text);
        if (info.hSubMenu) Prepare(info.hSubMenu);

        MENUITEMINFOW set{};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_FTYPE | MIIM_DATA;
        // Only owner-draw is added; the separator and radio bits stay in fType, and Draw reads the
        // radio bit back.
        set.fType = info.fType | MFT_OWNERDRAW;
        set.dwItemData = reinterpret_cast<ULONG_PTR>(data.get());
        // The ItemData is kept only when the item now points at it; otherwise the unique_ptr frees
        // it at the end of this iteration.
        if (::SetMenuItemInfoW(menu, i, TRUE, &set)) m_items.push_back(std::move(data));
    }
}

// A linear search over every prepared item; it lets SubclassProc pass on owner-drawn menu items
// whose data came from elsewhere.
bool ThemedMenuScope::Owns(ULONG_PTR data) const {
    for (const auto& item : m_items)
        if (reinterpret_cast<ULONG_PTR>(item.get()) == data) return true;
    return false;
}

void ThemedMenuScope::Measure(MEASUREITEMSTRUCT* mis) {
    const auto* item = reinterpret_cast<const ItemData*>(mis->itemData);
    if (item->separator) {
        mis->itemWidth = 0;
        mis->itemHeight = ScaleY(kSeparatorHeight);
        return;
    }
    HDC dc = ::GetDC(m_owner);
    // Every item is measured in the bold font, the one Draw uses for the default item.
    HGDIOBJ old = m_font ? ::SelectObject(dc, m_boldFont.get()) : nullptr;
    const size_t tab = item->text.find(L'\t');
    const std::wstring caption = item->text.substr(0, tab);
    const std::wstring shortcut = tab == std::wstring::npos ? std::wstring() : item->text.substr(tab + 1);
    RECT captionRect{}, shortcutRect{};
    ::DrawTextW(dc, caption.c_str(), -1, &captionRect, DT_CALCRECT | DT_SINGLELINE);
    if (!shortcut.empty()) ::DrawTextW(dc, shortcut.c_str(), -1, &shortcutRect, DT_CALCRECT | DT_SINGLELINE);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(m_owner, dc);
    // At 96 DPI a 60-pixel caption with a 40-pixel shortcut gives 28 + 60 + 32 + 40 + 20 = 180;
    // without a shortcut, 108.
    mis->itemWidth = ScaleX(kCheckColumn) + captionRect.right +
                     (shortcut.empty() ? 0 : ScaleX(kShortcutGap) + shortcutRect.right) + ScaleX(kArrowColumn);
    mis->itemHeight = ScaleY(kItemHeight);
}

void ThemedMenuScope::Draw(const DRAWITEMSTRUCT* dis) {
    const auto* item = reinterpret_cast<const ItemData*>(dis->itemData);
    const Palette& p = PaintPalette();
    HDC dc = dis->hDC;
    RECT rc = dis->rcItem;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;

    FillSolid(dc, rc, selected && !disabled ? p.menuHighlight : p.menuBackground);
    if (item->separator) {
        const int y = (rc.top + rc.bottom) / 2;
        FillSolid(dc, {rc.left + ScaleX(kCheckColumn), y, rc.right - ScaleX(4), y + 1}, p.menuSeparator);
        return;
    }

    if (dis->itemState & ODS_CHECKED) {
        // A box with a tick, or with a dot for a radio item.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoW(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID, FALSE, &info);
        const int size = ScaleY(14);
        // At 96 DPI the 14-pixel box is centred in the 28-pixel check column, 7 pixels in.
        const int left = rc.left + (ScaleX(kCheckColumn) - size) / 2;
        const int top = (rc.top + rc.bottom - size) / 2;
        const RECT box{left, top, left + size, top + size};
        FillSolid(dc, box, p.menuCheckBox);
        const COLORREF mark = RGB(255, 255, 255);
        if (info.fType & MFT_RADIOCHECK) {
            const int d = size / 3;
            FillSolid(dc, {box.left + d, box.top + d, box.right - d, box.bottom - d}, mark);
        } else {
            // A tick of two strokes, two pixels thick.
            const int s = size;
            // With size 14 the down stroke runs 4 columns from (2,6) to (5,9) inside the box, and
            // the up stroke 7 columns from (6,9) to (12,3).
            for (int i = 0; i < s / 3; ++i) {
                const int x = box.left + s / 5 + i;
                const int y = box.top + s / 2 + i - 1;
                FillSolid(dc, {x, y, x + 1, y + 2}, mark);
            }
            for (int i = 0; i < s / 2; ++i) {
                const int x = box.left + s / 5 + s / 3 + i;
                const int y = box.top + s / 2 + s / 3 - 2 - i;
                FillSolid(dc, {x, y, x + 1, y + 2}, mark);
            }
        }
    }

    const COLORREF text = disabled ? p.menuDisabledText : selected ? p.menuHighlightText : p.menuText;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text);
    const bool isDefault = (dis->itemState & ODS_DEFAULT) != 0;
    HGDIOBJ old = m_font ? ::SelectObject(dc, isDefault ? m_boldFont.get() : m_font.get()) : nullptr;
    const size_t tab = item->text.find(L'\t');
    const std::wstring caption = item->text.substr(0, tab);
    RECT textRect{rc.left + ScaleX(kCheckColumn), rc.top, rc.right - ScaleX(kArrowColumn), rc.bottom};
    // ODS_NOACCEL hides the underline of the & prefix; the shortcut is drawn with DT_NOPREFIX so
    // an & in it shows as it is.
    const UINT prefix = (dis->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    ::DrawTextW(dc, caption.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | prefix);
    if (tab != std::wstring::npos) {
        const std::wstring shortcut = item->text.substr(tab + 1);
        ::DrawTextW(dc, shortcut.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    if (old) ::SelectObject(dc, old);
    if (item->submenu) {
        // A small triangle pointing right, in the text's colour. The system
        // would draw its own arrow in the system's colours after this: the
        // column is excluded from its drawing.
        const int half = ScaleY(4);
        // At 96 DPI half is 4 and the triangle starts 12 pixels from the right edge; its columns
        // are 7, 5, 3 and 1 pixels tall.
        const int left = rc.right - ScaleX(kArrowColumn) / 2 - half / 2;
        const int middle = (rc.top + rc.bottom) / 2;
        for (int i = 0; i < half; ++i)
            FillSolid(dc, {left + i, middle - half + i + 1, left + i + 1, middle + half - i}, text);
        ::ExcludeClipRect(dc, rc.right - ScaleX(kArrowColumn), rc.top, rc.right, rc.bottom);
    }
}

LRESULT CALLBACK ThemedMenuScope::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR ref) {
    auto* self = reinterpret_cast<ThemedMenuScope*>(ref);
    // Only menu items this scope prepared are answered with TRUE; any other message or item goes
    // on to the next handler.
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType == ODT_MENU && self->Owns(mis->itemData)) {
            self->Measure(mis);
            return TRUE;
        }
    } else if (msg == WM_DRAWITEM) {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlType == ODT_MENU && self->Owns(dis->itemData)) {
            self->Draw(dis);
            return TRUE;
        }
    }
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace kit
