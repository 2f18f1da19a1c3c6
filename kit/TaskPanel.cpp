/*
 * A Win32 child control that draws groups and their link items as owner-painted rows, with
 * vertical scrolling, hover highlight, a focused selection, one tooltip and notifications to the
 * owner. Content changes go through Changed, which runs Layout unless there is no window yet or
 * redraw is locked; Layout gives each row its content-space top and height, then refreshes the
 * scroll bar, any deferred EnsureVisible, the tooltip and the picture. Paint draws everything into
 * a memory bitmap with Draw and DrawRow. WindowProc ties the window to its object at WM_NCCREATE
 * through GWLP_USERDATA, relays mouse messages to the tooltip, then dispatches through
 * HandleMessage. m_generation lets input handlers stop when the owner empties the panel during a
 * notification.
 */
#include "kit/TaskPanel.h"

#include "kit/Gdi.h"
#include "kit/ToolTip.h"

#include <windowsx.h>

#include <algorithm>

#include "core/Options.h"
#include "kit/Dpi.h"
#include "kit/OwnMessage.h"

namespace kit {
namespace {

// Registered by RegisterClassOnce and used by Create.
constexpr wchar_t kClassName[] = L"QvTaskPanel";
// The panel has exactly one tooltip tool, addressed everywhere by the panel window plus this id.
constexpr UINT_PTR kToolId = 1;
// Lengths at 96 DPI.
constexpr int kRowPadding = 4;    // above and below the taller of icon and text
constexpr int kIconTextGap = 6;
constexpr int kTextRightMargin = 4;
constexpr int kGroupTextIndent = 4;
// Scaled with ScaleX when Create sends TTM_SETMAXTIPWIDTH.
constexpr int kToolTipMaxWidth = 600;


// Fills only the fields that identify the tool; callers add the rect or the text before sending.
TOOLINFOW PanelTool(HWND panel) {
    TOOLINFOW ti{};
    // The version 5 size, which both common-control versions accept.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = panel;
    ti.uId = kToolId;
    return ti;
}

// The messages WindowProc relays to the tooltip; the double click arrives only because the class
// has CS_DBLCLKS.
bool IsMouseMessage(UINT msg) {
    return msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP ||
           msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_MBUTTONDOWN ||
           msg == WM_MBUTTONUP || msg == WM_LBUTTONDBLCLK;
}

}  // namespace

// ---- items ----------------------------------------------------------------

void TaskPanel::Item::SetCaption(std::wstring caption) {
    m_caption = std::move(caption);
    // Row heights do not depend on the caption, so repainting this row is enough; InvalidateItem
    // does nothing while locked.
    m_panel->InvalidateItem(this);
}

void TaskPanel::Item::SetTooltip(std::wstring tooltip) {
    m_tooltip = std::move(tooltip);
    // The tooltip holds only the hovered item's text, so another item's text takes effect when
    // SetHover makes it the hovered one.
    if (m_panel->m_hover == this) m_panel->UpdateToolTip();
}

void TaskPanel::Group::SetCaptionVisible(bool visible) {
    // A hidden caption gets zero height at layout, which moves every row below it, hence a full
    // Changed; the early return skips a needless relayout.
    if (m_captionVisible == visible) return;
    m_captionVisible = visible;
    GetPanel()->Changed();
}

TaskPanel::Item* TaskPanel::Group::GetAt(int index) const {
    // Out-of-range indices, including negative ones, give null.
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_items[index].get();
}

// ---- construction ---------------------------------------------------------

TaskPanel::Colors TaskPanel::LightColors() {
    // Field order: background, text, selectedFocused, selectedFocusedText, selected, hover.
    return {RGB(239, 239, 242), RGB(0, 0, 0),       RGB(51, 153, 255),
            RGB(255, 255, 255), RGB(204, 206, 219), RGB(201, 222, 245)};
}

TaskPanel::Colors TaskPanel::DarkColors() {
    return {RGB(45, 45, 48),    RGB(255, 255, 255), RGB(51, 153, 255),
            RGB(255, 255, 255), RGB(63, 63, 70),    RGB(62, 62, 64)};
}

TaskPanel::TaskPanel() : m_colors(LightColors()) {}

TaskPanel::~TaskPanel() {
    if (m_hwnd) {
        // Messages sent while the window goes must not reach a half-destroyed
        // object (the derived part is already gone).
        ::SetWindowLongPtrW(m_hwnd.get(), GWLP_USERDATA, 0);
        // With the user data already zero, WindowProc finds no object for the destroy messages and
        // hands them straight to DefWindowProc.
        m_tooltip.reset();
        m_hwnd.reset();
    }
}

bool TaskPanel::RegisterClassOnce() {
    // A function-local static, so registration is attempted once per process; a failure is kept as
    // well, and later Create calls fail without trying again.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        // CS_DBLCLKS produces WM_LBUTTONDBLCLK; the redraw styles repaint the whole panel on a
        // resize, since rows span its width.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        // GetLastError is consulted only when registration failed; a class of this name already
        // registered counts as success.
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

bool TaskPanel::Create(HWND parent, const RECT& rect, DWORD style, UINT id) {
    // A second Create on the same object is refused.
    if (m_hwnd || !RegisterClassOnce()) return false;
    // The common-control window classes are loaded here, before CreateToolTipWindow makes the
    // tooltip.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    // When the query fails m_ownFont stays empty and Font falls back to the stock GUI font.
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        m_ownFont.reset(::CreateFontIndirectW(&ncm.lfMessageFont));

    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // WM_NCCREATE stores the handle in m_hwnd.
    HWND hwnd = ::CreateWindowExW(0, kClassName, L"", style | WS_CHILD, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, this);
    // Nothing below runs without a window, so a failed Create leaves no owner and no tooltip.
    if (!hwnd) return false;
    // Set only now, so Notify sends nothing while CreateWindowExW is still running.
    m_owner = parent;

    // Without a tooltip, UpdateToolTip returns early and items simply show no tips.
    m_tooltip = CreateToolTipWindow();
    if (m_tooltip) {
        TOOLINFOW ti = PanelTool(hwnd);
        // An empty text keeps the tip hidden until an item is hovered.
        ti.lpszText = const_cast<LPWSTR>(L"");
        ::SendMessageW(m_tooltip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        // Long titles wrap instead of running off the screen.
        ::SendMessageW(m_tooltip.get(), TTM_SETMAXTIPWIDTH, 0, ScaleX(kToolTipMaxWidth));
    }
    // The first real layout; it also covers groups and items added before Create, whose Changed
    // calls only set m_layoutPending.
    Changed();
    return true;
}

// ---- contents -------------------------------------------------------------

void TaskPanel::RemoveAllGroups(bool relayout) {
    // The raw pointers are cleared before the groups are destroyed, so no handler or paint can
    // reach a freed item.
    m_focused = nullptr;
    m_hover = nullptr;
    m_pressed = nullptr;
    m_ensureFocusPending = false;
    // Capture served only the pressed item, which is about to go.
    if (m_hwnd && ::GetCapture() == m_hwnd.get()) ::ReleaseCapture();
    m_groups.clear();
    // A handler that saved the generation before notifying sees the change and stops using its
    // item pointer.
    ++m_generation;
    UpdateToolTip();
    // Without relayout, the scroll range stays as it was and Draw finds no entries, so only the
    // background is painted.
    if (relayout) {
        Changed();
    } else if (m_hwnd && !IsRedrawLocked()) {
        ::InvalidateRect(m_hwnd.get(), nullptr, FALSE);
    }
}

TaskPanel::Group* TaskPanel::AddGroup(int id, int image) {
    // Ids are stored as given; duplicates are not checked.
    m_groups.push_back(std::unique_ptr<Group>(new Group(this, id, image)));
    Group* group = m_groups.back().get();
    Changed();
    return group;
}

TaskPanel::Item* TaskPanel::AddLinkItem(Group* group, int id, int image) {
    // The group is accepted only when its address is one of this panel's groups, so a foreign or
    // freed group pointer is never dereferenced.
    auto it = std::find_if(m_groups.begin(), m_groups.end(),
                           [group](const std::unique_ptr<Group>& g) { return g.get() == group; });
    if (it == m_groups.end()) return nullptr;
    // The item keeps back pointers to the panel and group, which SetCaption, SetTooltip and
    // GetGroup use.
    group->m_items.push_back(std::unique_ptr<Item>(new Item(this, group, id, image)));
    Item* item = group->m_items.back().get();
    Changed();
    return item;
}

TaskPanel::Group* TaskPanel::GetGroupAt(int index) const {
    if (index < 0 || index >= GetGroupCount()) return nullptr;
    return m_groups[index].get();
}

template <typename F>
void TaskPanel::ForEachEntry(F f) const {
    for (const auto& group : m_groups) {
        // Group derives from Item, so a group is passed as its own caption entry.
        if (f(static_cast<Item*>(group.get()))) return;
        for (const auto& item : group->m_items)
            if (f(item.get())) return;
    }
}

// Compares addresses only, so a stale or foreign pointer is never read.
TaskPanel::Item* TaskPanel::FindItem(LPARAM value) const {
    Item* found = nullptr;
    ForEachEntry([&](Item* e) {
        // A linear scan over all entries; the value is only compared, never dereferenced.
        if (reinterpret_cast<LPARAM>(e) == value) found = e;
        return found != nullptr;
    });
    return found;
}

bool TaskPanel::Owns(const Item* item) const { return item && FindItem(reinterpret_cast<LPARAM>(item)); }

// Example with entries G1, A, B, G2, C: forward from B with focusableOnly gives C, skipping G2;
// backward from C gives B; backward from null gives C; forward from C gives null.
TaskPanel::Item* TaskPanel::GetNextItem(const Item* item, bool forward, bool focusableOnly) const {
    Item* result = nullptr;
    if (forward) {
        // Forward: the first matching entry after item has been seen wins; if item is absent,
        // passed never turns true and the result is null.
        bool passed = (item == nullptr);
        ForEachEntry([&](Item* e) {
            if (passed && (!focusableOnly || e->IsFocusable())) {
                result = e;
                return true;
            }
            if (e == item) passed = true;
            return false;
        });
    } else {
        // Backward: result keeps the last matching entry seen before item.
        bool found = (item == nullptr);
        ForEachEntry([&](Item* e) {
            if (e == item) {
                found = true;
                return true;
            }
            if (!focusableOnly || e->IsFocusable()) result = e;
            return false;
        });
        if (!found) result = nullptr;
    }
    return result;
}

// ---- focus ----------------------------------------------------------------

bool TaskPanel::SetFocusedItem(Item* item, bool takeKeyboardFocus) {
    // Null is allowed and clears the focus; groups and other panels' items are refused.
    if (item && (!Owns(item) || !item->IsFocusable())) return false;
    if (item != m_focused) {
        // Both the old and the new row are repainted.
        InvalidateItem(m_focused);
        m_focused = item;
        InvalidateItem(m_focused);
        // While locked or before a pending layout the row tops are stale, so the scroll is left to
        // Layout.
        if (IsRedrawLocked() || m_layoutPending)
            m_ensureFocusPending = true;
        else
            EnsureVisible(m_focused);
        unsigned generation = m_generation;
        Notify(qv::PANEL_FOCUS_CHANGED, nullptr);
        // The owner emptied the panel while handling the notification; keyboard focus is then not
        // taken.
        if (generation != m_generation) return true;
    }
    // Runs even when the item did not change, so a caller can still pull the keyboard focus.
    if (takeKeyboardFocus && m_hwnd && ::GetFocus() != m_hwnd.get()) ::SetFocus(m_hwnd.get());
    return true;
}

LRESULT TaskPanel::Notify(UINT code, Item* item) {
    // Returns 0 without sending when there is no owner or it is gone.
    if (!m_owner || !::IsWindow(m_owner)) return 0;
    return SendOwnMessage(m_owner, qv::WM_PANEL_NOTIFY, code, reinterpret_cast<LPARAM>(item));
}

// ---- layout and scrolling -------------------------------------------------

void TaskPanel::LockRedraw() { ++m_lockCount; }

void TaskPanel::UnlockRedraw() {
    // An unlock without a matching lock is ignored.
    if (m_lockCount == 0) return;
    // The last unlock always lays out and repaints, whether or not anything changed.
    if (--m_lockCount == 0) Layout();
}

void TaskPanel::Changed() {
    // Deferred changes are flushed by Create or by the last UnlockRedraw.
    if (!m_hwnd || IsRedrawLocked()) {
        m_layoutPending = true;
        return;
    }
    Layout();
}

void TaskPanel::Layout() {
    m_layoutPending = false;
    if (!m_hwnd) return;
    int textHeight = 0;
    {
        // If no DC or text metrics are available, textHeight stays 0 and rows take the icon height
        // plus padding.
        WindowDC dc(m_hwnd.get());
        if (dc) {
            SelectScope font(dc.get(), Font());
            TEXTMETRICW tm{};
            if (::GetTextMetricsW(dc.get(), &tm)) textHeight = tm.tmHeight;
        }
    }
    const int padding = ScaleY(kRowPadding);
    // Example at 96 DPI with 16-pixel icons and 15-pixel text: rows are max(16, 15) + 8 = 24 and
    // captions 15 + 8 = 23 high.
    m_rowHeight = std::max<int>(m_iconSize.cy, textHeight) + 2 * padding;
    m_headerHeight = textHeight + 2 * padding;

    int y = ScaleY(kControlMargin);
    for (const auto& group : m_groups) {
        group->m_top = y;
        // A hidden caption gets zero height, which HitTest, Draw and EnsureVisible skip.
        group->m_height = group->m_captionVisible ? m_headerHeight : 0;
        y += group->m_height;
        for (const auto& item : group->m_items) {
            item->m_top = y;
            item->m_height = m_rowHeight;
            y += m_rowHeight;
        }
    }
    // Example: one visible caption and two items give 2 + 23 + 24 + 24 + 2 = 75.
    m_contentHeight = y + ScaleY(kControlMargin);
    UpdateScrollBar();
    // Run after the rows have tops and the scroll range is current, since EnsureVisible needs
    // both.
    if (m_ensureFocusPending) {
        m_ensureFocusPending = false;
        EnsureVisible(m_focused);
    }
    UpdateToolTip();
    ::InvalidateRect(m_hwnd.get(), nullptr, FALSE);
}

int TaskPanel::ClientHeight() const {
    RECT rc{};
    if (m_hwnd) ::GetClientRect(m_hwnd.get(), &rc);
    // 0 when there is no window.
    return rc.bottom - rc.top;
}

void TaskPanel::UpdateScrollBar() {
    if (!m_hwnd) return;
    const int clientHeight = ClientHeight();
    // Content may have shrunk, so the position is pulled back into range; with content 75 and
    // client 50 it ends between 0 and 25.
    m_scrollPos = std::clamp(m_scrollPos, 0, std::max(0, m_contentHeight - clientHeight));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is inclusive, hence content minus one, with the client height as the page.
    si.nMax = std::max(0, m_contentHeight - 1);
    si.nPage = static_cast<UINT>(std::max(0, clientHeight));
    si.nPos = m_scrollPos;
    // The system shows the bar when the page is smaller than the range and
    // hides it otherwise; the resulting WM_SIZE comes back here with the same
    // height, so this settles at once.
    ::SetScrollInfo(m_hwnd.get(), SB_VERT, &si, TRUE);
}

void TaskPanel::ScrollTo(int pos) {
    // Same clamp as UpdateScrollBar; m_scrollPos is updated even without a window.
    pos = std::clamp(pos, 0, std::max(0, m_contentHeight - ClientHeight()));
    if (pos == m_scrollPos) return;
    m_scrollPos = pos;
    if (!m_hwnd) return;
    ::SetScrollPos(m_hwnd.get(), SB_VERT, pos, TRUE);
    ::InvalidateRect(m_hwnd.get(), nullptr, FALSE);
    // The rows moved under a still cursor, so hover and the tool rect are recomputed.
    UpdateHoverFromCursor();
    UpdateToolTip();
}

void TaskPanel::EnsureVisible(const Item* item) {
    const int clientHeight = ClientHeight();
    // Rows of zero height (hidden captions, or rows not laid out yet) and an empty client are left
    // alone.
    if (!item || item->m_height == 0 || clientHeight <= 0) return;
    const int margin = ScaleY(kControlMargin);
    const int top = item->m_top - margin;
    const int bottom = item->m_top + item->m_height + margin;
    // The control margin is kept clear above and below; example: client 50, scroll 0, item top 50
    // and height 24 gives bottom 76 and ScrollTo(26).
    if (top < m_scrollPos)
        ScrollTo(top);
    else if (bottom > m_scrollPos + clientHeight)
        ScrollTo(bottom - clientHeight);
}

void TaskPanel::OnVScroll(int code) {
    const int page = ClientHeight();
    switch (code) {
    // One line is one row height and one page is the client height; ScrollTo clamps every result.
    case SB_LINEUP: ScrollTo(m_scrollPos - m_rowHeight); break;
    case SB_LINEDOWN: ScrollTo(m_scrollPos + m_rowHeight); break;
    case SB_PAGEUP: ScrollTo(m_scrollPos - page); break;
    case SB_PAGEDOWN: ScrollTo(m_scrollPos + page); break;
    case SB_TOP: ScrollTo(0); break;
    // ScrollTo clamps the content height down to the last valid position.
    case SB_BOTTOM: ScrollTo(m_contentHeight); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit position: the message carries only 16 bits.
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(m_hwnd.get(), SB_VERT, &si)) ScrollTo(si.nTrackPos);
        break;
    }
    default: break;
    }
}

// ---- geometry -------------------------------------------------------------

TaskPanel::Item* TaskPanel::HitTest(POINT pt) const {
    // While locked the row tops may be stale, so nothing is hit.
    if (!m_hwnd || IsRedrawLocked()) return nullptr;
    RECT client{};
    ::GetClientRect(m_hwnd.get(), &client);
    const int margin = GetControlMargin();
    if (pt.x < client.left + margin || pt.x >= client.right - margin || pt.y < client.top ||
        pt.y >= client.bottom)
        return nullptr;
    // Client y plus the scroll position gives the content coordinate the layout used.
    const int y = pt.y + m_scrollPos;
    Item* hit = nullptr;
    ForEachEntry([&](Item* e) {
        // Groups can be returned here; OnMouseMove, OnRButtonDown and OnLButtonDblClk filter them
        // out with IsFocusable.
        if (e->m_height > 0 && y >= e->m_top && y < e->m_top + e->m_height) hit = e;
        return hit != nullptr;
    });
    return hit;
}

RECT TaskPanel::GetItemRect(const Item* item) const {
    // Callers test the result with IsRectEmpty to skip unknown, hidden or not-yet-placed rows.
    if (!m_hwnd || IsRedrawLocked() || !Owns(item) || item->m_height == 0) return RECT{};
    RECT client{};
    ::GetClientRect(m_hwnd.get(), &client);
    const int margin = GetControlMargin();
    // Negative or past the client bottom when the row is scrolled out of view.
    const int top = item->m_top - m_scrollPos;
    return RECT{client.left + margin, top, client.right - margin, top + item->m_height};
}

int TaskPanel::GetControlMargin() const { return ScaleX(kControlMargin); }
int TaskPanel::GetItemMargin() const { return ScaleX(kItemMargin); }

// ---- appearance -----------------------------------------------------------

void TaskPanel::SetImageList(HIMAGELIST images, SIZE iconSize) {
    // The list is not owned; a size with a non-positive side keeps the previous one, and Changed
    // runs because row height depends on the icon height.
    m_images = images;
    if (iconSize.cx > 0 && iconSize.cy > 0) m_iconSize = iconSize;
    Changed();
}

void TaskPanel::SetTextFormat(UINT format) {
    // The format does not affect row heights, so only a repaint is needed.
    m_textFormat = format;
    if (m_hwnd && !IsRedrawLocked()) ::InvalidateRect(m_hwnd.get(), nullptr, FALSE);
}

void TaskPanel::SetColors(const Colors& colors) {
    m_colors = colors;
    if (m_hwnd && !IsRedrawLocked()) ::InvalidateRect(m_hwnd.get(), nullptr, FALSE);
}

HFONT TaskPanel::Font() const {
    // The WM_SETFONT font wins, then the system message font made in Create, then the stock GUI
    // font.
    if (m_font) return m_font;
    if (m_ownFont) return m_ownFont.get();
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void TaskPanel::InvalidateItem(const Item* item) {
    // Does nothing for null, without a window, or while locked.
    if (!item || !m_hwnd || IsRedrawLocked()) return;
    RECT rc = GetItemRect(item);
    if (!::IsRectEmpty(&rc)) ::InvalidateRect(m_hwnd.get(), &rc, FALSE);
}

// ---- hover and tooltip ----------------------------------------------------

void TaskPanel::SetHover(Item* item) {
    if (item == m_hover) return;
    // Both rows repaint so the hover background moves.
    InvalidateItem(m_hover);
    m_hover = item;
    InvalidateItem(m_hover);
    UpdateToolTip();
}

void TaskPanel::UpdateHoverFromCursor() {
    POINT pt;
    if (!m_hwnd || !::GetCursorPos(&pt)) return;
    ::ScreenToClient(m_hwnd.get(), &pt);
    RECT client{};
    ::GetClientRect(m_hwnd.get(), &client);
    // Outside the client, hover is left as it is; WM_MOUSELEAVE clears it.
    if (::PtInRect(&client, pt)) SetHover(HitTest(pt));
}

// One tool that always covers the hovered row and carries its tooltip. An
// empty text keeps the tip hidden where no item is hovered.
void TaskPanel::UpdateToolTip() {
    if (!m_tooltip || !m_hwnd) return;
    TOOLINFOW ti = PanelTool(m_hwnd.get());
    // An empty rect when nothing is hovered.
    ti.rect = m_hover ? GetItemRect(m_hover) : RECT{};
    ::SendMessageW(m_tooltip.get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
    // The string pointer is needed only for the duration of the synchronous send.
    ti.lpszText = const_cast<LPWSTR>(m_hover ? m_hover->m_tooltip.c_str() : L"");
    ::SendMessageW(m_tooltip.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// ---- painting -------------------------------------------------------------

void TaskPanel::Paint() {
    PaintScope ps(m_hwnd.get());
    // While locked the rows may be half built: leave the old picture; the
    // unlock repaints everything.
    if (!ps.get() || IsRedrawLocked()) return;
    RECT client{};
    ::GetClientRect(m_hwnd.get(), &client);
    // A minimized or zero-sized panel draws nothing.
    if (::IsRectEmpty(&client)) return;
    UniqueMemDC mem(::CreateCompatibleDC(ps.get()));
    // GetClientRect gives left and top 0, so right and bottom are the bitmap size.
    UniqueBitmap bitmap(::CreateCompatibleBitmap(ps.get(), client.right, client.bottom));
    // Without a memory DC or bitmap the panel draws straight to the screen.
    if (!mem || !bitmap) {
        Draw(ps.get(), client);
        return;
    }
    SelectScope select(mem.get(), bitmap.get());
    Draw(mem.get(), client);
    // The whole client is drawn off-screen, but only the invalid part is copied.
    const RECT& dirty = ps.ps().rcPaint;
    ::BitBlt(ps.get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
             mem.get(), dirty.left, dirty.top, SRCCOPY);
}

void TaskPanel::Draw(HDC dc, const RECT& client) {
    // The background is filled here; WM_ERASEBKGND returns 1 and does no separate erase.
    FillSolid(dc, client, m_colors.background);
    SelectScope font(dc, Font());
    // Transparent text lets the selection and hover fills show through.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const int margin = GetControlMargin();
    ForEachEntry([&](Item* e) {
        if (e->m_height == 0) return false;
        const int top = e->m_top - m_scrollPos;
        // Rows wholly above or below the client are skipped.
        if (top + e->m_height > client.top && top < client.bottom) {
            RECT row{client.left + margin, top, client.right - margin, top + e->m_height};
            DrawRow(dc, *e, row);
        }
        return false;
    });
    ::SetBkMode(dc, oldMode);
}

void TaskPanel::DrawRow(HDC dc, const Item& item, const RECT& row) {
    // A caller's format must neither write into our strings nor only measure.
    const UINT format = m_textFormat & ~(DT_MODIFYSTRING | DT_CALCRECT);
    // Group captions use their own fixed single-line format, ignore m_textFormat, and get no icon
    // or highlight.
    if (item.IsGroup()) {
        RECT text = row;
        text.left += ScaleX(kGroupTextIndent);
        ::SetTextColor(dc, m_colors.text);
        ::DrawTextW(dc, item.m_caption.c_str(), static_cast<int>(item.m_caption.size()), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return;
    }

    COLORREF textColor = m_colors.text;
    // Focus takes precedence over hover; the focused-text colour applies only while the panel has
    // keyboard focus, which is why WM_SETFOCUS and WM_KILLFOCUS repaint the focused row.
    if (&item == m_focused) {
        const bool keyboardFocus = ::GetFocus() == m_hwnd.get();
        FillSolid(dc, row, keyboardFocus ? m_colors.selectedFocused : m_colors.selected);
        if (keyboardFocus) textColor = m_colors.selectedFocusedText;
    } else if (&item == m_hover) {
        FillSolid(dc, row, m_colors.hover);
    }

    // Example at 96 DPI: row.left is 2, the icon sits at 2 + 23 = 25 and the text starts at 25 +
    // 16 + 6 = 47.
    const int iconX = row.left + GetItemMargin();
    const int rowHeight = row.bottom - row.top;
    // Images outside the list's range, or a negative index, are not drawn.
    if (m_images && item.m_image >= 0 && item.m_image < ::ImageList_GetImageCount(m_images)) {
        ::ImageList_Draw(m_images, item.m_image, dc, iconX, row.top + (rowHeight - m_iconSize.cy) / 2,
                         ILD_TRANSPARENT);
    }
    if (item.m_caption.empty()) return;
    RECT text{iconX + m_iconSize.cx + ScaleX(kIconTextGap), row.top,
              row.right - ScaleX(kTextRightMargin), row.bottom};
    // A panel too narrow for any text draws only the icon.
    if (text.right <= text.left) return;
    ::SetTextColor(dc, textColor);
    ::DrawTextW(dc, item.m_caption.c_str(), static_cast<int>(item.m_caption.size()), &text, format);
}

// ---- input ----------------------------------------------------------------

void TaskPanel::OnLButtonDown(UINT flags, POINT pt) {
    // Taking keyboard focus first lets the focused row be drawn with the focused colours.
    if (::GetFocus() != m_hwnd.get()) ::SetFocus(m_hwnd.get());
    Item* hit = HitTest(pt);
    if (!hit) return;
    const unsigned generation = m_generation;
    // A group can be hit but not focused; it is still pressed and captures the mouse.
    if (hit->IsFocusable()) SetFocusedItem(hit);
    // The owner may have emptied the panel while it heard of the change.
    if (generation != m_generation) return;
    ::SetCapture(m_hwnd.get());
    m_pressed = hit;
}

void TaskPanel::OnLButtonUp(UINT flags, POINT pt) {
    // Release sends no notification.
    m_pressed = nullptr;
    if (::GetCapture() == m_hwnd.get()) ::ReleaseCapture();
}

void TaskPanel::OnLButtonDblClk(UINT flags, POINT pt) {
    OnLButtonDown(flags, pt);
    // Hit-tested again, because the owner may have changed the contents during the focus
    // notification.
    Item* hit = HitTest(pt);
    if (hit && hit->IsFocusable()) Notify(qv::PANEL_DOUBLE_CLICK, hit);
}

void TaskPanel::OnRButtonDown(UINT flags, POINT pt) {
    if (::GetFocus() != m_hwnd.get()) ::SetFocus(m_hwnd.get());
    Item* hit = HitTest(pt);
    // Only link items react; groups and empty space are ignored.
    if (!hit || !hit->IsFocusable()) return;
    const unsigned generation = m_generation;
    SetFocusedItem(hit);
    // The owner emptied the panel while handling the focus change, so hit no longer exists.
    if (generation != m_generation) return;
    Notify(qv::PANEL_RIGHT_CLICK, hit);
}

void TaskPanel::OnMouseMove(UINT flags, POINT pt) {
    Item* hit = HitTest(pt);
    // Only link items show hover; over a group the hover is cleared.
    SetHover(hit && hit->IsFocusable() ? hit : nullptr);
    // Leave tracking is requested once per entry into the window; WM_MOUSELEAVE clears the flag.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hwnd.get(), 0};
        m_trackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
}

BOOL TaskPanel::OnMouseWheel(UINT flags, short delta, POINT pt) {
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (lines == WHEEL_PAGESCROLL) {
        // Page mode moves one whole page per message, whatever the size of delta.
        ScrollTo(m_scrollPos - (delta > 0 ? 1 : -1) * ClientHeight());
    } else {
        // Example: delta 120, 3 lines and 24-pixel rows move 72 pixels up; the division truncates,
        // so a delta of 30 moves 18.
        ScrollTo(m_scrollPos - delta * static_cast<int>(lines) * m_rowHeight / WHEEL_DELTA);
    }
    return TRUE;
}

void TaskPanel::OnKeyDown(UINT key) {
    Item* target = nullptr;
    switch (key) {
    case VK_UP:
        // With nothing focused, Up starts at the first link item; at either end GetNextItem
        // returns null and the focus stays.
        target = m_focused ? GetNextItem(m_focused, false) : GetNextItem(nullptr, true);
        break;
    case VK_DOWN: target = GetNextItem(m_focused, true); break;
    case VK_HOME: target = GetNextItem(nullptr, true); break;
    case VK_END: target = GetNextItem(nullptr, false); break;
    default: return;
    }
    if (target) SetFocusedItem(target);
}

// ---- messages -------------------------------------------------------------

LRESULT TaskPanel::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = m_hwnd.get();
    // Meaningful only for mouse messages; for WM_MOUSEWHEEL it is in screen coordinates.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const UINT keys = static_cast<UINT>(wParam);
    switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        // Draws directly into the caller's DC, without the memory bitmap.
        if (!IsRedrawLocked()) Draw(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        // Width does not change row heights, so a resize only refreshes the scroll range and the
        // tool rect.
        if (IsRedrawLocked()) {
            m_layoutPending = true;
        } else {
            UpdateScrollBar();
            UpdateToolTip();
        }
        return 0;
    case WM_SETFONT:
        // The font is not owned; row heights follow the text height, hence Changed.
        m_font = reinterpret_cast<HFONT>(wParam);
        Changed();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Font());
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateItem(m_focused); return 0;
    // Arrow keys reach WM_KEYDOWN inside dialogs; other navigation stays with the dialog manager.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    // Only the scroll code is used; the 16-bit position in the high word is not.
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(keys, pt); return 0;
    case WM_MOUSELEAVE:
        m_trackingLeave = false;
        SetHover(nullptr);
        return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(keys, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(keys, pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(keys, pt); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(keys, pt); return 0;
    // No WM_CONTEXTMENU: the right-click notification is the panel's menu.
    case WM_RBUTTONUP: return 0;
    case WM_MOUSEWHEEL:
        // Not passed on to the parent, whatever the handler decides.
        return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
    case WM_CAPTURECHANGED:
        // lParam is the window gaining capture; any other window, or none after our own release,
        // ends the press.
        if (reinterpret_cast<HWND>(lParam) != hwnd) m_pressed = nullptr;
        return 0;
    // The tooltip goes with the panel window.
    case WM_DESTROY: m_tooltip.reset(); return 0;
    default: return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK TaskPanel::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The first message that carries the create parameters, so the object is bound here before any
    // other handling.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TaskPanel*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd.reset(hwnd);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TaskPanel*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    // The handle is released, not reset, because the window is already being destroyed.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd.release();
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    // The tooltip sees the move before the hover (and with it the tool's
    // row) changes, so moving onto another row closes the old tip and the
    // next move opens the new one.
    if (IsMouseMessage(msg) && self->m_tooltip) {
        // A MSG with zero time and point, built only for TTM_RELAYEVENT.
        MSG relay{hwnd, msg, wParam, lParam, 0, {0, 0}};
        ::SendMessageW(self->m_tooltip.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
    return self->HandleMessage(msg, wParam, lParam);
}

}  // namespace kit
