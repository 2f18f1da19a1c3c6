// The window layer's looks in real windows: the button icons the resources
// hold, the flat and captioned button faces, the drop shadow around a
// window, the backdrop bitmap and the preview on a system without DWM
// thumbnails.
#include <gtest/gtest.h>

#include <windows.h>
#include <dwmapi.h>

#include <vector>

#include "core/Preview.h"
#include "kit/CompatibleDC.h"
#include "kit/Handle.h"
#include "kit/IconButton.h"
#include "kit/PopupMenu.h"
#include "kit/ResourceManager.h"
#include "kit/Shadow.h"
#include "kit/Theme.h"
#include "res/resource.h"
#include "switcher/BlurWnd.h"
#include "switcher/DwmThumbnails.h"

namespace {

#pragma pack(push, 2)
// One entry of an RT_GROUP_ICON resource. Packing to 2 keeps it at 14 bytes, so the entries follow
// the 6-byte header without gaps and can be walked as an array.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Each of the twelve button icon groups must list six 32-bit images, sized 16, 24, 32, 40, 48 and
// 64 in that stored order.
TEST(ButtonIcons, EveryGroupHoldsThirtyTwoBitImagesOfEverySizeTheButtonsUse) {
    const UINT ids[] = {IDI_MENU_DARK,  IDI_SETTINGS_DARK,  IDI_FULL_SCREEN_DARK,  IDI_CLOSE_DARK,
                        IDI_RUN_DARK,   IDI_TERMINATE_DARK, IDI_CLOSE_LIGHT,       IDI_FULL_SCREEN_LIGHT,
                        IDI_MENU_LIGHT, IDI_RUN_LIGHT,      IDI_SETTINGS_LIGHT,    IDI_TERMINATE_LIGHT};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        HMODULE module = kit::ResourceModule();
        HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
        ASSERT_TRUE(res);
        const auto* header = static_cast<const GroupIconHeader*>(::LockResource(::LoadResource(module, res)));
        ASSERT_TRUE(header);
        const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
        std::vector<int> sizes;
        for (WORD i = 0; i < header->count; ++i) {
            EXPECT_EQ(entries[i].bitCount, 32) << "image " << i;
            // A width byte of 0 stands for 256 pixels in the group format.
            sizes.push_back(entries[i].width ? entries[i].width : 256);
        }
        EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 40, 48, 64}));
    }
}

// A parent that answers WM_CTLCOLORBTN with a brush of its own, as the
// switcher does.
class ButtonTest : public testing::Test {
protected:
    // A pixel of exactly this colour shows the button painted no face of its own at that point.
    static constexpr COLORREF kParentBackground = RGB(10, 200, 30);

    // The class is registered in every SetUp. From the second test on RegisterClassW fails, but
    // the class already exists and creation still works. The brush handle goes into GWLP_USERDATA
    // for ParentProc. The flat button is a 40 x 36 push-like check box and the captioned one a 120
    // x 30 push button.
    void SetUp() override {
        parentBrush.reset(::CreateSolidBrush(kParentBackground));
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QvLooksParent";
        ::RegisterClassW(&wc);
        parent.reset(::CreateWindowExW(0, L"QvLooksParent", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                       wc.hInstance, nullptr));
        ::SetWindowLongPtrW(parent.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(parentBrush.get()));
        HWND check = ::CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0,
                                       0, 40, 36, parent.get(), nullptr, nullptr, nullptr);
        HWND push = ::CreateWindowExW(0, L"Button", L"Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 50, 0, 120, 30,
                                      parent.get(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(flat.Attach(check));
        ASSERT_TRUE(captioned.Attach(push));
        flat.SetFlat(true);
    }

    // Returns the brush stored in GWLP_USERDATA; that value is 0 until SetUp stores it, just after
    // creation.
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_CTLCOLORBTN) return ::GetWindowLongPtrW(hwnd, GWLP_USERDATA);
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    // The button drawn as it stands; the colour at (x, y).
    static COLORREF PixelOf(const kit::IconButton& button, int x, int y) {
        RECT rc;
        ::GetClientRect(button.hwnd(), &rc);
        CCompatibleDC dc(rc.right, rc.bottom);
        button.Draw(dc);
        return ::GetPixel(dc, x, y);
    }

    kit::UniqueBrush parentBrush;
    kit::UniqueWindow parent;
    kit::IconButton flat;
    kit::IconButton captioned;
};

// In both themes an unchecked flat button leaves the parent's colour at (2, 2). Checked, it shows
// the palette's border at the corner and its fill inside; BM_SETSTATE TRUE switches to the pressed
// fill.
TEST_F(ButtonTest, AFlatButtonHasAFaceOnlyWhileCheckedOrPressed) {
    for (int theme : {kit::BUTTON_THEME_LIGHT, kit::BUTTON_THEME_DARK}) {
        SCOPED_TRACE(theme);
        const kit::Palette& p = theme == kit::BUTTON_THEME_LIGHT ? kit::LightPalette() : kit::DarkPalette();
        flat.SetTheme(theme);
        flat.SetChecked(false);
        EXPECT_EQ(PixelOf(flat, 2, 2), kParentBackground);
        flat.SetChecked(true);
        EXPECT_EQ(PixelOf(flat, 0, 0), p.buttonCheckedBorder);
        EXPECT_EQ(PixelOf(flat, 2, 2), p.buttonChecked);
        EXPECT_TRUE(flat.IsChecked());
        ::SendMessageW(flat.hwnd(), BM_SETSTATE, TRUE, 0);
        EXPECT_EQ(PixelOf(flat, 2, 2), p.buttonPressed);
        ::SendMessageW(flat.hwnd(), BM_SETSTATE, FALSE, 0);
    }
    // A click keeps the check button's own behaviour.
    flat.SetChecked(false);
    ::SendMessageW(flat.hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(flat.IsChecked());
}

TEST_F(ButtonTest, TheMouseOverAFlatButtonGivesItTheHotFace) {
    flat.SetTheme(kit::BUTTON_THEME_LIGHT);
    ::SendMessageW(flat.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(flat.IsHot());
    EXPECT_EQ(PixelOf(flat, 0, 0), kit::LightPalette().buttonHotBorder);
    EXPECT_EQ(PixelOf(flat, 2, 2), kit::LightPalette().buttonHot);
    ::SendMessageW(flat.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(flat.IsHot());
    EXPECT_EQ(PixelOf(flat, 2, 2), kParentBackground);
}

// A captioned button paints border and face from the current theme in any state, and switching
// theme changes the face.
TEST_F(ButtonTest, ACaptionedButtonAlwaysHasItsFaceInTheTheme) {
    captioned.SetTheme(kit::BUTTON_THEME_DARK);
    EXPECT_EQ(PixelOf(captioned, 0, 0), kit::DarkPalette().buttonBorder);
    EXPECT_EQ(PixelOf(captioned, 2, 2), kit::DarkPalette().buttonFace);
    captioned.SetTheme(kit::BUTTON_THEME_LIGHT);
    EXPECT_EQ(PixelOf(captioned, 2, 2), kit::LightPalette().buttonFace);
}

TEST_F(ButtonTest, TheIconIsLoadedAtItsSizeAndDrawnCentred) {
    flat.SetIcon(24, IDI_MENU_DARK);
    ASSERT_TRUE(flat.GetIcon());
    EXPECT_EQ(flat.GetIconId(), static_cast<UINT>(IDI_MENU_DARK));
    ICONINFO info{};
    // GetIconInfo hands back two bitmaps that the caller must delete, hence the two DeleteObject
    // calls.
    ASSERT_TRUE(::GetIconInfo(flat.GetIcon(), &info));
    BITMAP bm{};
    ::GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 24);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);

    // The dark menu icon is light strokes: some pixel of the middle row of
    // the 40 x 36 button differs from the background, none of its corners.
    bool drawn = false;
    // In the 40 x 36 button, a centred 24-pixel icon spans x = (40 - 24) / 2 = 8 up to 32, and row
    // 18 is mid-height.
    for (int x = 8; x < 32; ++x) drawn |= PixelOf(flat, x, 18) != kParentBackground;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(PixelOf(flat, 3, 3), kParentBackground);
    EXPECT_EQ(PixelOf(flat, 37, 33), kParentBackground);

    // An id with no icon clears both the handle and the stored id to 0.
    flat.SetIcon(24, 4242);  // no such icon
    EXPECT_FALSE(flat.GetIcon());
    EXPECT_EQ(flat.GetIconId(), 0u);
}

// A plain top-level window to put a shadow around.
class ShadowTest : public testing::Test {
protected:
    // The window is 300 x 200 at (100, 120) and starts hidden. The shadow manager is one shared
    // instance, so its extent, corner extent and transparency are set again for every test.
    void SetUp() override {
        window.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"", WS_POPUP, 100, 120, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr));
        ASSERT_TRUE(window);
        auto& shadows = kit::FrameShadowManager::Instance();
        shadows.SetExtent(10);
        shadows.SetCornerExtent(10);
        shadows.SetTransparency(128);
    }
    // Detaching here leaves the shared manager no entry for a window that the fixture destroys.
    void TearDown() override { kit::FrameShadowManager::Instance().Detach(window.get()); }

    static RECT RectOf(HWND hwnd) {
        RECT rc{};
        ::GetWindowRect(hwnd, &rc);
        return rc;
    }

    kit::UniqueWindow window;
};

TEST_F(ShadowTest, FollowsItsWindowAndGoesWithIt) {
    auto& shadows = kit::FrameShadowManager::Instance();
    ASSERT_TRUE(shadows.Attach(window.get()));
    HWND shadow = shadows.ShadowOf(window.get());
    ASSERT_TRUE(shadow);
    // Layered and transparent, so the shadow lets mouse input through to whatever lies beneath.
    EXPECT_TRUE(::GetWindowLongPtrW(shadow, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(::GetWindowLongPtrW(shadow, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_FALSE(::IsWindowVisible(shadow)) << "a shadow for a hidden window";

    ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(::IsWindowVisible(shadow));
    // Extent 10 around the window: 100 - 10 = 90, 120 - 10 = 110, 400 + 10 = 410, 320 + 10 = 330.
    const RECT expected{90, 110, 410, 330};
    RECT seen = RectOf(shadow);
    EXPECT_TRUE(::EqualRect(&seen, &expected));

    ::SetWindowPos(window.get(), nullptr, 0, 0, 500, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    // The window now covers (0, 0) to (500, 100), so with extent 10 the shadow spans -10 to 510
    // and -10 to 110.
    const RECT moved{-10, -10, 510, 110};
    seen = RectOf(shadow);
    EXPECT_TRUE(::EqualRect(&seen, &moved));

    // A new extent applies to the shadow that is attached.
    shadows.SetExtent(20);
    // Extent 20 widens every side by 20 around the window's (0, 0, 500, 100).
    const RECT wider{-20, -20, 520, 120};
    seen = RectOf(shadow);
    EXPECT_TRUE(::EqualRect(&seen, &wider));
    EXPECT_TRUE(shadows.Attach(window.get()));
    EXPECT_EQ(shadows.ShadowOf(window.get()), shadow) << "a second attach made a second shadow";

    ::ShowWindow(window.get(), SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(shadow));

    shadows.Detach(window.get());
    EXPECT_FALSE(shadows.ShadowOf(window.get()));
    EXPECT_FALSE(::IsWindow(shadow));
    shadows.Detach(window.get());  // none: nothing happens
}

// Destroying the window removes its shadow with it, and Attach refuses the dead handle.
TEST_F(ShadowTest, DestroyingTheWindowRemovesItsShadow) {
    auto& shadows = kit::FrameShadowManager::Instance();
    ASSERT_TRUE(shadows.Attach(window.get()));
    HWND shadow = shadows.ShadowOf(window.get());
    HWND gone = window.get();
    window.reset();
    EXPECT_FALSE(shadows.ShadowOf(gone));
    EXPECT_FALSE(::IsWindow(shadow));
    EXPECT_FALSE(shadows.Attach(gone));
}

// The backdrop starts hidden. Placing it builds a bitmap of the rectangle's size, an empty or null
// rectangle hides it, and the bitmap is rebuilt only after DiscardBitmap or a size change.
TEST(Backdrop, KeepsItsBitmapUntilTheSizeChangesAndHidesWithoutARectangle) {
    CBlurWnd blur;
    const RECT rc{50, 60, 450, 360};
    ASSERT_TRUE(blur.Create(rc));
    EXPECT_FALSE(::IsWindowVisible(blur.hwnd()));

    blur.SetPosition(&rc, HWND_TOPMOST);
    EXPECT_TRUE(::IsWindowVisible(blur.hwnd()));
    ASSERT_TRUE(blur.m_dib.m_hBitmap);
    EXPECT_EQ(blur.m_dib.m_nWidth, 400);
    EXPECT_EQ(blur.m_dib.m_nHeight, 300);
    const HBITMAP first = blur.m_dib.m_hBitmap;
    const auto* pixels = static_cast<const BYTE*>(blur.m_dib.m_pBits);
    EXPECT_EQ(pixels[3], 255);                       // the frame
    // The offset skips 150 rows of 400 four-byte pixels plus 200 pixels; byte 3 of that pixel is
    // its alpha.
    EXPECT_EQ(pixels[(150 * 400 + 200) * 4 + 3], 232);  // the inside

    // A zero-area rectangle hides the backdrop like a null one, and the bitmap is kept.
    const RECT empty{10, 10, 10, 10};
    blur.SetPosition(&empty, HWND_TOPMOST);
    EXPECT_FALSE(::IsWindowVisible(blur.hwnd()));
    EXPECT_EQ(blur.m_dib.m_hBitmap, first);
    blur.SetPosition(nullptr, HWND_TOPMOST);
    EXPECT_FALSE(::IsWindowVisible(blur.hwnd()));

    // The same size again: shown without a new bitmap, even with a new colour.
    blur.SetColor(RGB(255, 0, 0), 100);
    blur.SetPosition(&rc, HWND_TOPMOST);
    EXPECT_TRUE(::IsWindowVisible(blur.hwnd()));
    EXPECT_EQ(blur.m_dib.m_hBitmap, first);
    EXPECT_EQ(pixels[(150 * 400 + 200) * 4 + 3], 232);

    // Discarded, the next placing builds it with the new values.
    blur.DiscardBitmap();
    EXPECT_EQ(blur.m_dib.m_nWidth, 0);
    blur.SetPosition(&rc, HWND_TOPMOST);
    ASSERT_TRUE(blur.m_dib.m_pBits);
    const auto* red = static_cast<const BYTE*>(blur.m_dib.m_pBits) + (150 * 400 + 200) * 4;
    // Red is byte 2 in this BGRA layout and is stored premultiplied: 255 * 100 / 255 = 100.
    EXPECT_EQ(red[2], 255 * 100 / 255);
    EXPECT_EQ(red[3], 100);

    blur.SetSize(0, 0);  // no bitmap can be made: none, and nothing to fill
    EXPECT_FALSE(blur.m_dib.m_hBitmap);
}

// Where the system has no thumbnails (Wine), every registration fails and
// the preview holds nothing: above all, the size of a minimized window's
// thumbnail is never asked, which would end the process there.
TEST(DwmPreview, WithoutThumbnailsThePreviewStaysEmpty) {
    // Runs only where DWM composition is off.
    BOOL composition = FALSE;
    ::DwmIsCompositionEnabled(&composition);
    if (composition) GTEST_SKIP() << "the system composes thumbnails";

    // The popup receives the thumbnails; one source window is visible and one is minimized.
    kit::UniqueWindow popup(::CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"", WS_POPUP, 0, 0, 100, 60, nullptr,
                                              nullptr, nullptr, nullptr));
    kit::UniqueWindow normal(::CreateWindowExW(0, L"Static", L"normal", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200,
                                               nullptr, nullptr, nullptr, nullptr));
    kit::UniqueWindow minimized(::CreateWindowExW(0, L"Static", L"minimized", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                                                  nullptr, nullptr, nullptr, nullptr));
    ::ShowWindow(minimized.get(), SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(::IsIconic(minimized.get()));

    CDwmThumbnails dwm;
    dwm.SetDestination(popup.get());
    qv::PreviewThumbnails thumbs(dwm);
    // One monitor entry, whose two rectangles are both the whole primary screen.
    const std::vector<qv::MonitorRects> monitors{
        {{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
         {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}}};
    qv::PreviewRequest req;
    req.windows = {reinterpret_cast<qv::WindowId>(normal.get()), reinterpret_cast<qv::WindowId>(minimized.get())};
    req.monitor = 0;
    req.monitors = &monitors;
    int current = -1;
    // Show sets current to 0 and leaves every slot at 0, meaning no thumbnail was kept.
    thumbs.Show(req, current, [] { return qv::Size{100, 60}; });
    EXPECT_EQ(current, 0);
    for (int i = 0; i < qv::kPreviewSlots; ++i) EXPECT_EQ(thumbs.Slot(i), 0u) << i;
}

}  // namespace

namespace {

// While a themed popup is open, the colour of a point inside its first
// item; the popup is then closed.
struct MenuProbe {
    // expected is the colour awaited, item is the last one read, found records that the popup was
    // seen, and ticks counts the reads made.
    COLORREF expected = CLR_INVALID;
    COLORREF item = CLR_INVALID;
    bool found = false;
    int ticks = 0;
};

// A global, because a timer callback carries no user data. It is set only while Track runs.
MenuProbe* g_probe = nullptr;

// Runs on the owner's timer inside the menu's modal loop. It reads the screen pixel 8 right and 12
// down from the popup's corner and retries until that pixel matches or 100 reads (about 2 s at 20
// ms) have passed. It then stops the timer and calls EndMenu.
void CALLBACK ProbeMenu(HWND owner, UINT, UINT_PTR id, DWORD) {
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (!menu || !::IsWindowVisible(menu)) return;
    // A point inside the first item, left of its caption. The screen shows
    // the popup a moment after it opens.
    RECT rc{};
    ::GetWindowRect(menu, &rc);
    kit::WindowDC screen(nullptr);
    g_probe->item = ::GetPixel(screen.get(), rc.left + 8, rc.top + 12);
    g_probe->found = true;
    if (g_probe->item != g_probe->expected && ++g_probe->ticks < 100) return;
    ::KillTimer(owner, id);
    ::EndMenu();
}

TEST(ThemedMenu, PopupItemsAreDrawnInThePaintThemesColours) {
    kit::UniqueWindow owner(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Static", L"", WS_POPUP | WS_VISIBLE,
                                              0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(owner);
    ::SetForegroundWindow(owner.get());
    for (int theme : {kit::PAINT_THEME_DARK, kit::PAINT_THEME_LIGHT}) {
        SCOPED_TRACE(theme);
        kit::SetPaintTheme(theme);
        kit::PopupMenu menu(IDR_MAINFRAME, 2);
        ASSERT_TRUE(menu);
        MenuProbe probe;
        probe.expected = kit::PaintPalette().menuBackground;
        g_probe = &probe;
        ::SetTimer(owner.get(), 1, 20, ProbeMenu);
        // Track returns only after EndMenu closes the popup; 0 means no item was chosen.
        const UINT chosen = menu.Track(owner.get(), {100, 100}, TPM_LEFTALIGN, nullptr);
        g_probe = nullptr;
        EXPECT_EQ(chosen, 0u);
        ASSERT_TRUE(probe.found) << "the popup did not open";
        EXPECT_EQ(probe.item, kit::PaintPalette().menuBackground);
    }
    // Leaves the paint theme light, since the last pass of the loop could otherwise leave another
    // theme set for later tests.
    kit::SetPaintTheme(kit::PAINT_THEME_LIGHT);
}

}  // namespace
