// The task panel in real windows: owner notifications from the API, the mouse
// and the keyboard; walking; scrolling and the redraw lock; what it draws.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Options.h"
#include "kit/Dpi.h"
#include "kit/Handle.h"
#include "kit/OwnMessage.h"
#include "kit/TaskPanel.h"
#include "switcher/MyTaskPanel.h"

namespace {

using Item = kit::TaskPanel::Item;

struct Notice {
    UINT code;
    LPARAM item;
    int focusedId;  // id of the panel's focused item when the notice arrived, -1 none
    bool own;       // kit::IsOwnMessage held for it
};

// The panel's parent and owner: records every notification.
struct Owner {
    kit::TaskPanel* panel = nullptr;
    std::vector<Notice> notices;
    std::function<void(UINT)> onNotify;
    int wheels = 0;
};

// Another thread asks the owner to focus the first item.
constexpr UINT kFocusFirstItem = WM_APP + 5;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<Owner*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (owner && msg == qv::WM_PANEL_NOTIFY) {
        Item* focused = owner->panel ? owner->panel->GetFocusedItem() : nullptr;
        owner->notices.push_back({static_cast<UINT>(wParam), lParam, focused ? focused->GetID() : -1,
                                  kit::IsOwnMessage(msg, wParam, lParam)});
        if (owner->onNotify) owner->onNotify(static_cast<UINT>(wParam));
        return 0;
    }
    if (owner && msg == kFocusFirstItem) {
        owner->panel->SetFocusedItem(owner->panel->GetNextItem(nullptr));
        return 0;
    }
    if (owner && msg == WM_MOUSEWHEEL) ++owner->wheels;
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

const wchar_t* OwnerClass() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QvTaskPanelTestOwner";
        return ::RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"QvTaskPanelTestOwner";
}

constexpr kit::TaskPanel::Colors kColors{RGB(10, 20, 30),  RGB(250, 250, 250), RGB(0, 0, 200),
                                         RGB(255, 255, 0), RGB(0, 150, 0),     RGB(200, 0, 0)};

LPARAM Point(POINT pt) { return MAKELPARAM(pt.x, pt.y); }

class TaskPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::SetDpiForTesting(96, 96);
        ::SetCursorPos(0, 0);
        m_window.reset(::CreateWindowExW(0, OwnerClass(), L"panel test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                         50, 50, 400, 300, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                                         nullptr));
        ASSERT_TRUE(m_window);
        ::SetWindowLongPtrW(owner(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_owner));
        ::SetForegroundWindow(owner());
        ::SetFocus(owner());
    }

    void TearDown() override {
        m_panel.reset();
        m_window.reset();
        kit::SetDpiForTesting(0, 0);
    }

    HWND owner() const { return m_window.get(); }
    HWND hwnd() const { return m_panel->hwnd(); }

    // A panel (the switcher's kind unless asked) of the given height filled
    // as the switcher fills it: one group with its caption hidden, n items.
    kit::TaskPanel& MakePanel(int n, int height = 200, bool switcherPanel = true) {
        if (switcherPanel)
            m_panel = std::make_unique<CMyTaskPanel>();
        else
            m_panel = std::make_unique<kit::TaskPanel>();
        m_owner.panel = m_panel.get();
        RECT rc{0, 0, 200, height};
        EXPECT_TRUE(m_panel->Create(owner(), rc, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 1000));
        m_panel->SetColors(kColors);
        m_panel->SetTextFormat(DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        Fill(n);
        return *m_panel;
    }

    void Fill(int n, bool captionVisible = false) {
        m_panel->LockRedraw();
        m_panel->RemoveAllGroups();
        kit::TaskPanel::Group* group = m_panel->AddGroup(0, -1);
        group->SetCaption(L"Current Desktop");
        group->SetCaptionVisible(captionVisible);
        for (int i = 0; i < n; ++i) {
            Item* item = m_panel->AddLinkItem(group, i, i);
            item->SetCaption(L"Task " + std::to_wstring(i));
            item->SetTooltip(L"Task " + std::to_wstring(i) + L" whole title");
        }
        m_panel->UnlockRedraw();
    }

    Item* ItemAt(int index) const { return m_panel->GetGroupAt(0)->GetAt(index); }

    POINT Center(const Item* item) const {
        RECT rc = m_panel->GetItemRect(item);
        EXPECT_FALSE(::IsRectEmpty(&rc));
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    // Below the last row: the panel's empty area.
    POINT Empty() const {
        RECT client;
        ::GetClientRect(hwnd(), &client);
        return {client.right / 2, client.bottom - 3};
    }

    int FocusedId() const {
        Item* item = m_panel->GetFocusedItem();
        return item ? item->GetID() : -1;
    }

    void Send(UINT msg, WPARAM wParam, POINT pt) { ::SendMessageW(hwnd(), msg, wParam, Point(pt)); }

    void Hover(POINT pt) {
        POINT screen = pt;
        ::ClientToScreen(hwnd(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        Send(WM_MOUSEMOVE, 0, pt);
    }

    Owner m_owner;
    kit::UniqueWindow m_window;
    std::unique_ptr<kit::TaskPanel> m_panel;
};

// The panel drawn by WM_PRINTCLIENT into a 32-bit bitmap.
class Picture {
public:
    explicit Picture(HWND hwnd) {
        ::GetClientRect(hwnd, &m_rc);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = m_rc.right;
        bi.bmiHeader.biHeight = -m_rc.bottom;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_dc.reset(::CreateCompatibleDC(nullptr));
        m_bitmap.reset(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = static_cast<const uint32_t*>(bits);
        kit::SelectScope select(m_dc.get(), m_bitmap.get());
        ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc.get()), PRF_CLIENT);
        ::GdiFlush();
    }

    COLORREF At(int x, int y) const {
        uint32_t p = m_bits[y * m_rc.right + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    // Pixels of rc that are not the background colour.
    int Ink(const RECT& rc, COLORREF background) const {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) n += At(x, y) != background;
        return n;
    }

private:
    RECT m_rc{};
    kit::UniqueMemDC m_dc;
    kit::UniqueBitmap m_bitmap;
    const uint32_t* m_bits = nullptr;
};

TEST_F(TaskPanelTest, SetFocusedItemNotifiesOnlyRealChangesAndLeavesKeyboardFocus) {
    kit::TaskPanel& panel = MakePanel(3);
    ASSERT_EQ(::GetFocus(), owner());

    EXPECT_TRUE(panel.SetFocusedItem(ItemAt(1)));
    ASSERT_EQ(m_owner.notices.size(), 1u);
    EXPECT_EQ(m_owner.notices[0].code, qv::PANEL_FOCUS_CHANGED);
    EXPECT_EQ(m_owner.notices[0].item, 0);
    EXPECT_EQ(m_owner.notices[0].focusedId, 1);  // already focused when the owner hears of it
    EXPECT_EQ(::GetFocus(), owner());

    EXPECT_TRUE(panel.SetFocusedItem(ItemAt(1)));
    EXPECT_EQ(m_owner.notices.size(), 1u);

    // Refused: a group, an item of another panel. Nothing changes or is sent.
    kit::TaskPanel other;
    kit::TaskPanel::Group* otherGroup = other.AddGroup(0);
    EXPECT_FALSE(panel.SetFocusedItem(panel.GetGroupAt(0)));
    EXPECT_FALSE(panel.SetFocusedItem(other.AddLinkItem(otherGroup, 1, 1)));
    EXPECT_EQ(FocusedId(), 1);
    EXPECT_EQ(m_owner.notices.size(), 1u);

    EXPECT_TRUE(panel.SetFocusedItem(ItemAt(2), true));
    EXPECT_EQ(m_owner.notices.size(), 2u);
    EXPECT_EQ(::GetFocus(), hwnd());

    EXPECT_TRUE(panel.SetFocusedItem(nullptr));
    ASSERT_EQ(m_owner.notices.size(), 3u);
    EXPECT_EQ(m_owner.notices[2].focusedId, -1);
}

TEST_F(TaskPanelTest, WalksEntriesInDisplayOrder) {
    kit::TaskPanel& panel = MakePanel(0);
    panel.RemoveAllGroups();
    kit::TaskPanel::Group* g0 = panel.AddGroup(100);
    Item* a = panel.AddLinkItem(g0, 0, 0);
    Item* b = panel.AddLinkItem(g0, 1, 1);
    kit::TaskPanel::Group* g1 = panel.AddGroup(101);
    g1->SetCaptionVisible(false);
    Item* c = panel.AddLinkItem(g1, 2, 2);

    struct Case {
        const Item* from;
        bool forward;
        bool focusableOnly;
        std::vector<const Item*> walk;
    };
    const Case cases[] = {
        {nullptr, true, true, {a, b, c}},
        {nullptr, false, true, {c, b, a}},
        {nullptr, true, false, {g0, a, b, g1, c}},
        {nullptr, false, false, {c, g1, b, a, g0}},
        {b, true, true, {c}},
        {c, false, false, {g1, b, a, g0}},
    };
    for (const Case& t : cases) {
        std::vector<const Item*> walk;
        for (Item* e = panel.GetNextItem(t.from, t.forward, t.focusableOnly); e && walk.size() < 10;
             e = panel.GetNextItem(e, t.forward, t.focusableOnly))
            walk.push_back(e);
        EXPECT_EQ(walk, t.walk) << "forward " << t.forward << " focusableOnly " << t.focusableOnly;
    }
    // A pointer the panel does not hold leads nowhere.
    kit::TaskPanel other;
    Item* foreign = other.AddLinkItem(other.AddGroup(0), 0, 0);
    EXPECT_EQ(panel.GetNextItem(foreign, true, true), nullptr);
    EXPECT_EQ(panel.GetNextItem(foreign, false, true), nullptr);
    EXPECT_EQ(panel.AddLinkItem(other.GetGroupAt(0), 5, 5), nullptr);
}

TEST_F(TaskPanelTest, ClickFocusesTheRowAndTakesKeyboardFocus) {
    MakePanel(3);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Center(ItemAt(2)));
    Send(WM_LBUTTONUP, 0, Center(ItemAt(2)));
    EXPECT_EQ(FocusedId(), 2);
    ASSERT_EQ(m_owner.notices.size(), 1u);
    EXPECT_EQ(m_owner.notices[0].code, qv::PANEL_FOCUS_CHANGED);
    EXPECT_EQ(::GetFocus(), hwnd());
    EXPECT_NE(::GetCapture(), hwnd());

    // The same row again, and the empty area: no change, no notice.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Center(ItemAt(2)));
    Send(WM_LBUTTONUP, 0, Center(ItemAt(2)));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Empty());
    Send(WM_LBUTTONUP, 0, Empty());
    EXPECT_EQ(FocusedId(), 2);
    EXPECT_EQ(m_owner.notices.size(), 1u);
}

TEST_F(TaskPanelTest, ArrowHomeAndEndMoveFocusWithoutWrapping) {
    kit::TaskPanel& panel = MakePanel(3);
    struct Case {
        int from;
        UINT key;
        int to;
    };
    const Case cases[] = {
        {-1, VK_DOWN, 0}, {-1, VK_UP, 0}, {0, VK_DOWN, 1}, {1, VK_UP, 0}, {0, VK_UP, 0},
        {2, VK_DOWN, 2},  {1, VK_HOME, 0}, {0, VK_END, 2}, {1, VK_LEFT, 1},
    };
    for (const Case& t : cases) {
        panel.SetFocusedItem(t.from < 0 ? nullptr : ItemAt(t.from));
        m_owner.notices.clear();
        ::SendMessageW(hwnd(), WM_KEYDOWN, t.key, 0);
        EXPECT_EQ(FocusedId(), t.to) << "from " << t.from << " key " << t.key;
        EXPECT_EQ(m_owner.notices.size(), t.from == t.to ? 0u : 1u) << "from " << t.from << " key " << t.key;
    }
    EXPECT_TRUE(::SendMessageW(hwnd(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
}

TEST_F(TaskPanelTest, RightClickFocusesFirstThenReportsTheItem) {
    MakePanel(3);
    Item* item = ItemAt(1);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Center(item));
    ASSERT_EQ(m_owner.notices.size(), 2u);
    EXPECT_EQ(m_owner.notices[0].code, qv::PANEL_FOCUS_CHANGED);
    EXPECT_EQ(m_owner.notices[1].code, qv::PANEL_RIGHT_CLICK);
    EXPECT_EQ(m_owner.notices[1].item, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(m_owner.notices[1].focusedId, 1);

    // On the focused item only the right click; on the empty area nothing.
    m_owner.notices.clear();
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Center(item));
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Empty());
    ASSERT_EQ(m_owner.notices.size(), 1u);
    EXPECT_EQ(m_owner.notices[0].code, qv::PANEL_RIGHT_CLICK);
}

TEST_F(TaskPanelTest, DoubleClickReportsItemOrEmptyArea) {
    enum Target { Row, Below, GroupCaption };
    struct Case {
        bool switcherPanel;
        Target target;
        bool notified;
        bool withItem;
    };
    const Case cases[] = {
        {true, Row, true, true},           {true, Below, true, false},
        {true, GroupCaption, true, false}, {false, Row, true, true},
        {false, Below, false, false},
    };
    for (const Case& t : cases) {
        MakePanel(0, 200, t.switcherPanel);
        Fill(3, t.target == GroupCaption);
        const POINT pt = t.target == Row ? Center(ItemAt(1))
                         : t.target == Below ? Empty()
                                             : Center(m_panel->GetGroupAt(0));
        m_owner.notices.clear();
        // What the system sends for a double click.
        Send(WM_LBUTTONDOWN, MK_LBUTTON, pt);
        Send(WM_LBUTTONUP, 0, pt);
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
        Send(WM_LBUTTONUP, 0, pt);

        std::vector<Notice> doubles;
        for (const Notice& n : m_owner.notices)
            if (n.code == qv::PANEL_DOUBLE_CLICK) doubles.push_back(n);
        const std::string where = "switcher panel " + std::to_string(t.switcherPanel) + " target " +
                                  std::to_string(t.target);
        ASSERT_EQ(doubles.size(), t.notified ? 1u : 0u) << where;
        if (t.notified) {
            EXPECT_EQ(doubles[0].item, t.withItem ? reinterpret_cast<LPARAM>(ItemAt(1)) : 0) << where;
        }
        EXPECT_EQ(FocusedId(), t.target == Row ? 1 : -1) << where;
        EXPECT_NE(::GetCapture(), hwnd()) << where;
    }
}

// The owner can tell the panel's notifications from copies that anyone else
// sends or posts, and turns lParam back into an item only by looking it up.
TEST_F(TaskPanelTest, OwnerTellsThePanelsNotificationsFromForgedOnes) {
    kit::TaskPanel& panel = MakePanel(3);
    Item* item = ItemAt(1);
    const LPARAM address = reinterpret_cast<LPARAM>(item);
    const POINT pt = Center(item);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
    Send(WM_LBUTTONUP, 0, pt);
    ASSERT_FALSE(m_owner.notices.empty());
    for (const Notice& n : m_owner.notices) EXPECT_TRUE(n.own) << "code " << n.code;
    EXPECT_EQ(panel.FindItem(address), item);
    EXPECT_EQ(panel.FindItem(reinterpret_cast<LPARAM>(panel.GetGroupAt(0))), panel.GetGroupAt(0));
    for (const LPARAM bogus : {LPARAM{0}, address + 1, LPARAM{0x1234}, LPARAM{-1}})
        EXPECT_EQ(panel.FindItem(bogus), nullptr) << bogus;

    // The same numbers sent by this thread directly, posted, or sent from
    // another thread.
    m_owner.notices.clear();
    ::SendMessageW(owner(), qv::WM_PANEL_NOTIFY, qv::PANEL_DOUBLE_CLICK, address);
    ::PostMessageW(owner(), qv::WM_PANEL_NOTIFY, qv::PANEL_DOUBLE_CLICK, address);
    HWND target = owner();
    std::thread other([target, address] {
        ::SendMessageW(target, qv::WM_PANEL_NOTIFY, qv::PANEL_DOUBLE_CLICK, address);
    });
    // Peeking also takes the other thread's message, which waits for us.
    for (int i = 0; i < 500 && m_owner.notices.size() < 3; ++i) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        if (m_owner.notices.size() < 3) ::Sleep(10);
    }
    other.join();
    ASSERT_EQ(m_owner.notices.size(), 3u);
    for (const Notice& n : m_owner.notices) EXPECT_FALSE(n.own);

    // A notification while the owner handles a message that another thread
    // sent (a second start's command, say) is the panel's own all the same.
    m_owner.notices.clear();
    std::thread asker([target] { ::SendMessageW(target, kFocusFirstItem, 0, 0); });
    for (int i = 0; i < 500 && m_owner.notices.empty(); ++i) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        if (m_owner.notices.empty()) ::Sleep(10);
    }
    asker.join();
    ASSERT_EQ(m_owner.notices.size(), 1u);
    EXPECT_EQ(m_owner.notices[0].code, qv::PANEL_FOCUS_CHANGED);
    EXPECT_TRUE(m_owner.notices[0].own);

    // Items of an emptied panel are gone for the lookup too.
    panel.RemoveAllGroups();
    EXPECT_EQ(panel.FindItem(address), nullptr);
}

TEST_F(TaskPanelTest, WheelNeitherScrollsNorSelectsInTheSwitcherPanel) {
    for (bool switcherPanel : {true, false}) {
        kit::TaskPanel& panel = MakePanel(30, 100, switcherPanel);
        panel.SetFocusedItem(ItemAt(0));
        m_owner.notices.clear();
        POINT screen = Center(ItemAt(1));
        ::ClientToScreen(hwnd(), &screen);
        LRESULT result = ::SendMessageW(hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), Point(screen));
        if (switcherPanel) {
            EXPECT_EQ(result, FALSE);
            EXPECT_EQ(panel.GetScrollPos(), 0);
        } else {
            EXPECT_EQ(result, TRUE);
            EXPECT_GT(panel.GetScrollPos(), 0);  // the kit's own panel does scroll
        }
        EXPECT_EQ(FocusedId(), 0);
        EXPECT_TRUE(m_owner.notices.empty());
        EXPECT_EQ(m_owner.wheels, 0);  // never passed on to the parent
    }
}

TEST_F(TaskPanelTest, ScrollBarAppearsWhenRowsDoNotFitAndFocusStaysVisible) {
    kit::TaskPanel& panel = MakePanel(3, 200);
    EXPECT_FALSE(::GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL);

    Fill(30);
    EXPECT_TRUE(::GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL);
    RECT client;
    ::GetClientRect(hwnd(), &client);
    for (int index : {29, 0, 15}) {
        panel.SetFocusedItem(ItemAt(index));
        RECT row = panel.GetItemRect(ItemAt(index));
        EXPECT_GE(row.top, 0) << index;
        EXPECT_LE(row.bottom, client.bottom) << index;
    }

    Fill(2);
    EXPECT_FALSE(::GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(panel.GetScrollPos(), 0);
}

TEST_F(TaskPanelTest, LockedPanelLaysOutAndPaintsOnlyAtTheLastUnlock) {
    kit::TaskPanel& panel = MakePanel(0, 120);
    ::UpdateWindow(hwnd());

    panel.LockRedraw();
    panel.LockRedraw();
    panel.RemoveAllGroups();
    kit::TaskPanel::Group* group = panel.AddGroup(0);
    group->SetCaptionVisible(false);
    for (int i = 0; i < 20; ++i) panel.AddLinkItem(group, i, i)->SetCaption(L"row");
    // Focusing while locked is reported at once; scrolling to it waits.
    panel.SetFocusedItem(ItemAt(19));
    EXPECT_EQ(m_owner.notices.size(), 1u);
    panel.UnlockRedraw();
    EXPECT_TRUE(panel.IsRedrawLocked());
    EXPECT_FALSE(::GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(::GetUpdateRect(hwnd(), nullptr, FALSE));

    panel.UnlockRedraw();
    EXPECT_FALSE(panel.IsRedrawLocked());
    EXPECT_TRUE(::GetWindowLongW(hwnd(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(::GetUpdateRect(hwnd(), nullptr, FALSE));
    RECT client, row = panel.GetItemRect(ItemAt(19));
    ::GetClientRect(hwnd(), &client);
    EXPECT_LE(row.bottom, client.bottom);
    EXPECT_GT(panel.GetScrollPos(), 0);

    panel.UnlockRedraw();  // one too many: harmless
    EXPECT_FALSE(panel.IsRedrawLocked());
}

TEST_F(TaskPanelTest, OwnerEmptyingThePanelWhileNotifiedStopsTheClick) {
    kit::TaskPanel& panel = MakePanel(3);
    m_owner.onNotify = [&](UINT code) {
        if (code == qv::PANEL_FOCUS_CHANGED) panel.RemoveAllGroups(false);
    };
    Hover(Center(ItemAt(1)));
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Center(ItemAt(1)));
    ASSERT_EQ(m_owner.notices.size(), 1u);  // no right click with a dead item
    EXPECT_EQ(panel.GetFocusedItem(), nullptr);

    Fill(3);
    m_owner.notices.clear();
    const POINT pt = Center(ItemAt(2));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
    ASSERT_EQ(m_owner.notices.size(), 2u);
    EXPECT_EQ(m_owner.notices[1].code, qv::PANEL_DOUBLE_CLICK);
    EXPECT_EQ(m_owner.notices[1].item, 0);
    EXPECT_NE(::GetCapture(), hwnd());
    Send(WM_MOUSEMOVE, 0, pt);
    Send(WM_LBUTTONUP, 0, pt);
    EXPECT_EQ(panel.GetGroupCount(), 0);

    // Emptying is not a focus change the owner hears of.
    m_owner.onNotify = nullptr;
    Fill(3);
    panel.SetFocusedItem(ItemAt(0));
    m_owner.notices.clear();
    panel.RemoveAllGroups();
    EXPECT_EQ(panel.GetFocusedItem(), nullptr);
    EXPECT_TRUE(m_owner.notices.empty());
}

TEST_F(TaskPanelTest, SelectionAndHoverHighlightsSpanTheRow) {
    kit::TaskPanel& panel = MakePanel(3);
    panel.SetFocusedItem(ItemAt(0));
    Hover(Center(ItemAt(2)));
    // Left of the icon and at the far right: outside the icon and text.
    auto colorsAt = [&](int index) {
        Picture picture(hwnd());
        RECT row = panel.GetItemRect(ItemAt(index));
        int y = (row.top + row.bottom) / 2;
        return std::make_pair(picture.At(row.left + 1, y), picture.At(row.right - 2, y));
    };
    struct Case {
        bool keyboardFocus;
        int index;
        COLORREF expected;
    };
    const Case cases[] = {
        {true, 0, kColors.selectedFocused}, {false, 0, kColors.selected},
        {true, 1, kColors.background},      {true, 2, kColors.hover},
    };
    for (const Case& t : cases) {
        ::SetFocus(t.keyboardFocus ? hwnd() : owner());
        auto [left, right] = colorsAt(t.index);
        EXPECT_EQ(left, t.expected) << "row " << t.index << " focus " << t.keyboardFocus;
        EXPECT_EQ(right, t.expected) << "row " << t.index << " focus " << t.keyboardFocus;
    }
}

TEST_F(TaskPanelTest, CaptionsAreDrawnWithTheCallersFormat) {
    kit::TaskPanel& panel = MakePanel(1);
    Item* item = ItemAt(0);
    auto ink = [&](const wchar_t* caption) {
        item->SetCaption(caption);
        Picture picture(hwnd());
        return picture.Ink(panel.GetItemRect(item), kColors.background);
    };
    // With the switcher's format "&&" is two ampersands; with prefix
    // processing it would be one.
    const int one = ink(L"&");
    EXPECT_GT(one, 0);
    EXPECT_GT(ink(L"&&"), one * 3 / 2);
    panel.SetTextFormat(DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(ink(L"&&"), one);

    // A caption far wider than the row stays on its row and is kept whole:
    // cutting captions is the caller's business.
    panel.SetTextFormat(DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    const std::wstring wide(300, L'W');
    item->SetCaption(wide);
    EXPECT_EQ(item->GetCaption(), wide);
    Picture picture(hwnd());
    RECT row = panel.GetItemRect(item);
    RECT below{0, row.bottom, row.right, row.bottom + 20};
    EXPECT_EQ(picture.Ink(below, kColors.background), 0);
}

TEST_F(TaskPanelTest, ToolTipHoldsTheWholeTitleOfTheHoveredItem) {
    MakePanel(3);
    const std::wstring title = L"A & B " + std::wstring(300, L'x');
    ItemAt(1)->SetCaption(title.substr(0, 50));
    ItemAt(1)->SetTooltip(title);
    HWND tip = m_panel->GetToolTip();
    ASSERT_TRUE(tip);
    auto tipText = [&] {
        std::vector<wchar_t> buffer(2048);
        TOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        if (!::SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti))) return std::wstring(L"?");
        ti.lpszText = buffer.data();
        ::SendMessageW(tip, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&ti));
        return std::wstring(buffer.data());
    };
    Hover(Center(ItemAt(1)));
    EXPECT_EQ(tipText(), title);
    Hover(Center(ItemAt(2)));
    EXPECT_EQ(tipText(), L"Task 2 whole title");
    Hover(Empty());
    EXPECT_EQ(tipText(), L"");
}

}  // namespace
