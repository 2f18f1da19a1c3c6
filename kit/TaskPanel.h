// A vertical list of link items under groups, for the switcher's task list.
// Every item is one row (icon, then a caption on the right); the focused item
// is drawn as the selection. The owner hears of focus changes, right clicks
// and double clicks through WM_PANEL_NOTIFY (core/Options.h): wParam is the
// code, lParam the item (an `Item*`) or 0, sent with kit::SendOwnMessage, so
// the owner can tell it from a copy that another program posted.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Handle.h"

namespace kit {

class TaskPanel {
public:
    class Group;

    // A row of the panel. Link items take the focus; a group's own entry
    // (its caption row) does not. Items are owned by the panel and live until
    // their group is removed.
    class Item {
    public:
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;
        virtual ~Item() = default;

        int GetID() const { return m_id; }
        int GetImage() const { return m_image; }
        const std::wstring& GetCaption() const { return m_caption; }
        void SetCaption(std::wstring caption);
        const std::wstring& GetTooltip() const { return m_tooltip; }
        void SetTooltip(std::wstring tooltip);
        bool IsGroup() const { return m_group == nullptr; }
        // The group that holds a link item; null for a group.
        Group* GetGroup() const { return m_group; }
        TaskPanel* GetPanel() const { return m_panel; }
        bool IsFocusable() const { return !IsGroup(); }

    protected:
        Item(TaskPanel* panel, Group* group, int id, int image)
            : m_panel(panel), m_group(group), m_id(id), m_image(image) {}

    private:
        friend class TaskPanel;
        TaskPanel* m_panel;
        Group* m_group;
        int m_id;
        int m_image;
        std::wstring m_caption;
        std::wstring m_tooltip;
        // Row in content coordinates (before scrolling), set by the layout.
        int m_top = 0;
        int m_height = 0;
    };

    class Group : public Item {
    public:
        bool IsCaptionVisible() const { return m_captionVisible; }
        void SetCaptionVisible(bool visible);
        int GetItemCount() const { return static_cast<int>(m_items.size()); }
        Item* GetAt(int index) const;

    private:
        friend class TaskPanel;
        Group(TaskPanel* panel, int id, int image) : Item(panel, nullptr, id, image) {}
        bool m_captionVisible = true;
        std::vector<std::unique_ptr<Item>> m_items;
    };

    struct Colors {
        COLORREF background;
        COLORREF text;
        COLORREF selectedFocused;      // the focused item while the panel has the keyboard focus
        COLORREF selectedFocusedText;
        COLORREF selected;             // the focused item while the panel has not
        COLORREF hover;                // the item under the mouse
    };
    static Colors LightColors();
    static Colors DarkColors();

    // Left-hand margins at 96 DPI: the panel's edge to a row, a row to its icon.
    static constexpr int kControlMargin = 2;
    static constexpr int kItemMargin = 23;
    // The caption format until SetTextFormat: word-wrapped, "&" literal.
    static constexpr UINT kDefaultTextFormat = DT_WORDBREAK | DT_NOPREFIX;

    TaskPanel();
    virtual ~TaskPanel();
    TaskPanel(const TaskPanel&) = delete;
    TaskPanel& operator=(const TaskPanel&) = delete;

    // A child window of parent in rect (parent's client coordinates). The
    // owner starts as the parent.
    bool Create(HWND parent, const RECT& rect, DWORD style, UINT id);
    HWND hwnd() const { return m_hwnd.get(); }
    void SetOwner(HWND owner) { m_owner = owner; }
    HWND GetOwner() const { return m_owner; }

    // Contents. Removing clears the focused, hovered and pressed items
    // without a notification. `relayout` false leaves the scroll range as it
    // was until the next layout (the caller is about to refill or hide).
    void RemoveAllGroups(bool relayout = true);
    Group* AddGroup(int id, int image = -1);
    // Null when group is not one of this panel's groups.
    Item* AddLinkItem(Group* group, int id, int image);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    Group* GetGroupAt(int index) const;

    // The focused item is the selection. Setting a different one (or null)
    // sends PANEL_FOCUS_CHANGED and scrolls it into view; setting the same
    // one sends nothing. Items of another panel, and groups, are refused.
    Item* GetFocusedItem() const { return m_focused; }
    // The item (or group) whose address is `value`, or null: a notification's
    // lParam turned back into an item without trusting it.
    Item* FindItem(LPARAM value) const;
    bool SetFocusedItem(Item* item, bool takeKeyboardFocus = false);

    // The entry after (forward) or before `item` in display order: groups
    // come before their items. Null `item` starts before the first (forward)
    // or after the last entry. With `focusableOnly` the groups are skipped.
    Item* GetNextItem(const Item* item, bool forward = true, bool focusableOnly = true) const;
    // The item whose row holds this client point, or null.
    Item* HitTest(POINT client) const;
    // The row of an item in client coordinates (scrolled); empty if unknown.
    RECT GetItemRect(const Item* item) const;

    // While locked, changes neither lay out nor paint; the last unlock lays
    // out once and repaints. Locks nest.
    void LockRedraw();
    void UnlockRedraw();
    bool IsRedrawLocked() const { return m_lockCount > 0; }

    // The images of the items (not owned) and the size to draw them at.
    void SetImageList(HIMAGELIST images, SIZE iconSize);
    // DrawTextW flags of the item captions.
    void SetTextFormat(UINT format);
    UINT GetTextFormat() const { return m_textFormat; }
    void SetColors(const Colors& colors);
    const Colors& GetColors() const { return m_colors; }
    // The margins above, scaled to the DPI.
    int GetControlMargin() const;
    int GetItemMargin() const;

    int GetScrollPos() const { return m_scrollPos; }
    HWND GetToolTip() const { return m_tooltip.get(); }

protected:
    // One handler per message; a derived control overrides to change input
    // handling. Unhandled messages go to DefWindowProc.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void OnLButtonDown(UINT flags, POINT pt);
    virtual void OnLButtonUp(UINT flags, POINT pt);
    // Runs the button-down handling, then notifies PANEL_DOUBLE_CLICK when
    // an item was hit.
    virtual void OnLButtonDblClk(UINT flags, POINT pt);
    virtual void OnRButtonDown(UINT flags, POINT pt);
    virtual void OnMouseMove(UINT flags, POINT pt);
    // pt in screen coordinates. Scrolls by the system's wheel line count.
    virtual BOOL OnMouseWheel(UINT flags, short delta, POINT pt);
    virtual void OnKeyDown(UINT key);

    // The item pressed by the left button and not yet released, or null.
    Item* GetPressedItem() const { return m_pressed; }
    // Sends WM_PANEL_NOTIFY to the owner.
    LRESULT Notify(UINT code, Item* item);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static bool RegisterClassOnce();

    bool Owns(const Item* item) const;
    void Changed();
    void Layout();
    void UpdateScrollBar();
    void ScrollTo(int pos);
    void EnsureVisible(const Item* item);
    void OnVScroll(int code);
    void SetHover(Item* item);
    void UpdateHoverFromCursor();
    void InvalidateItem(const Item* item);
    void Paint();
    void Draw(HDC dc, const RECT& client);
    void DrawRow(HDC dc, const Item& item, const RECT& row);
    HFONT Font() const;
    int ClientHeight() const;
    void UpdateToolTip();
    template <typename F> void ForEachEntry(F f) const;

    UniqueWindow m_hwnd;
    UniqueWindow m_tooltip;
    HWND m_owner = nullptr;
    std::vector<std::unique_ptr<Group>> m_groups;
    Item* m_focused = nullptr;
    Item* m_hover = nullptr;
    Item* m_pressed = nullptr;
    // Bumped whenever items are removed, so a handler can tell that the
    // owner emptied the panel while it was being notified.
    unsigned m_generation = 0;
    int m_lockCount = 0;
    bool m_layoutPending = false;
    bool m_ensureFocusPending = false;
    bool m_trackingLeave = false;

    HIMAGELIST m_images = nullptr;
    SIZE m_iconSize{16, 16};
    UINT m_textFormat = kDefaultTextFormat;
    Colors m_colors;
    UniqueFont m_ownFont;
    HFONT m_font = nullptr;  // WM_SETFONT's font, not owned

    int m_rowHeight = 0;
    int m_headerHeight = 0;
    int m_contentHeight = 0;
    int m_scrollPos = 0;
};

}  // namespace kit
