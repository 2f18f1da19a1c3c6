// The switcher's looks as a user sees them: the backdrop behind it and the
// shadow around it come and go with it, and the theme's background colour
// is what the screen shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/Options.h"
#include "kit/Handle.h"
#include "res/resource.h"
#include "tests/e2e/SwitcherFixture.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;

constexpr uint32_t kBaseFlags =
    (qv::FLAGS_DEFAULT | qv::FLAG_COMPACT_MODE) & ~(qv::FLAG_SHOW_WELCOME | qv::FLAG_AUTOSTART);

std::string Format(const RECT& rc) {
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) +
           ", " + std::to_string(rc.bottom) + ")";
}

RECT WindowRect(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc;
}

RECT Grown(RECT rc, int by) {
    ::InflateRect(&rc, by, by);
    return rc;
}

// A window shown at exactly this place.
testing::AssertionResult ShownAt(HWND hwnd, const RECT& expected) {
    if (!hwnd) return testing::AssertionFailure() << "there is no such window";
    RECT seen{};
    const bool ok = WaitUntil([&] {
        seen = WindowRect(hwnd);
        return ::IsWindowVisible(hwnd) && ::EqualRect(&seen, &expected);
    });
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << (::IsWindowVisible(hwnd) ? "shown" : "hidden") << " at " << Format(seen)
                                       << " instead of shown at " << Format(expected);
}

bool Hidden(HWND hwnd) {
    return WaitUntil([&] { return !::IsWindowVisible(hwnd); });
}

// Whether `upper` lies above `lower` in z-order.
bool Above(HWND upper, HWND lower) {
    for (HWND w = ::GetWindow(upper, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

int ScaledX(int n) {
    const kit::WindowDC screen(nullptr);
    const int dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSX);
    return dpi <= 96 ? n : ::MulDiv(n, dpi, 96);
}

class LooksTest : public SwitcherFixture {};

TEST_F(LooksTest, BackdropLiesOnTheSwitcherAndTheShadowAroundItAndBothHideWithIt) {
    ASSERT_NO_FATAL_FAILURE(Start(kBaseFlags | qv::FLAG_BLUR | qv::FLAG_SHADOW));
    HWND backdrop = switcher.Backdrop();
    ASSERT_TRUE(backdrop) << "no backdrop window with the blur option";
    EXPECT_FALSE(::IsWindowVisible(backdrop));

    ASSERT_NO_FATAL_FAILURE(Open());
    const RECT rc = switcher.Rect();
    EXPECT_TRUE(ShownAt(backdrop, rc)) << "the backdrop";
    EXPECT_TRUE(Above(switcher.hwnd(), backdrop)) << "the backdrop covers the switcher";
    EXPECT_TRUE(ShownAt(switcher.Shadow(), Grown(rc, ScaledX(10)))) << "the shadow";

    HWND shadow = switcher.Shadow();
    keys.Tap(VK_ESCAPE);
    ASSERT_TRUE(switcher.WaitHidden());
    EXPECT_TRUE(Hidden(backdrop)) << "the backdrop stayed";
    EXPECT_TRUE(Hidden(shadow)) << "the shadow stayed";

    // Again, and in full screen: the backdrop reaches 10 px past every edge
    // of the screen and there is no shadow.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(ShownAt(backdrop, switcher.Rect()));
    keys.Tap(VK_F11);
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(ShownAt(switcher.hwnd(), screen)) << "the switcher";
    EXPECT_TRUE(ShownAt(backdrop, Grown(screen, 10))) << "the backdrop";
    EXPECT_TRUE(Hidden(shadow)) << "a shadow in full screen";
    keys.Tap(VK_F11);
    ASSERT_TRUE(WaitUntil([&] {
        const RECT now = WindowRect(switcher.hwnd());
        return !::EqualRect(&screen, &now);
    }));
    EXPECT_TRUE(ShownAt(switcher.Shadow(), Grown(switcher.Rect(), ScaledX(10)))) << "the shadow after full screen";
}

TEST_F(LooksTest, WithoutTheirOptionsThereIsNoBackdropAndNoShadow) {
    ASSERT_NO_FATAL_FAILURE(Start(kBaseFlags & ~(qv::FLAG_BLUR | qv::FLAG_SHADOW)));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(switcher.Backdrop());
    HWND shadow = switcher.Shadow();
    EXPECT_TRUE(!shadow || !::IsWindowVisible(shadow));
}

// The screen shows `expected` at pt.
testing::AssertionResult ShowsColour(POINT pt, COLORREF expected, const char* what) {
    COLORREF seen = 0;
    const bool ok = WaitUntil([&] {
        const kit::WindowDC screen(nullptr);
        seen = ::GetPixel(screen.get(), pt.x, pt.y);
        return seen == expected;
    });
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << what << " reads 0x" << seen << " instead of 0x" << expected;
}

// The theme's colours on the screen: the switcher's own background (left of
// the task list, above the Menu button) and the frame around the preview.
testing::AssertionResult ShowsTheme(const SwitcherWindow& switcher, bool dark) {
    POINT background{1, 1};
    ::ClientToScreen(switcher.hwnd(), &background);
    const RECT border = switcher.ControlRect(IDC_PREVIEW_BORDER);
    const POINT frame{border.left, (border.top + border.bottom) / 2};
    testing::AssertionResult result =
        ShowsColour(background, dark ? RGB(45, 45, 48) : RGB(239, 239, 242), "the background");
    if (!result) return result;
    result = ShowsColour(frame, dark ? RGB(67, 67, 70) : RGB(179, 179, 179), "the preview frame");
    if (!result) return result;
    // The shadow next to the window's left edge: without a compositing
    // manager the display shows its premultiplied pixels as they are, black
    // for the light theme and a grey of white at nearly half strength for
    // the dark one.
    const RECT rc = switcher.Rect();
    const POINT shadow{rc.left - 1, (rc.top + rc.bottom) / 2};
    COLORREF seen = 0;
    const bool ok = WaitUntil([&] {
        const kit::WindowDC screen(nullptr);
        seen = ::GetPixel(screen.get(), shadow.x, shadow.y);
        const int r = GetRValue(seen), g = GetGValue(seen), b = GetBValue(seen);
        return r == g && g == b && (dark ? r > 64 : r == 0);
    });
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << "the shadow reads 0x" << seen;
}

class ThemeTest : public SwitcherFixture, public testing::WithParamInterface<bool> {};

TEST_P(ThemeTest, TheScreenShowsTheThemesBackgroundAndTheCommandSwitchesIt) {
    const bool dark = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        Start((dark ? kBaseFlags | qv::FLAG_DARK_THEME : kBaseFlags & ~qv::FLAG_DARK_THEME) | qv::FLAG_BLUR));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(ShowsTheme(switcher, dark));

    // The Dark Theme command while shown: the other look at once, and the
    // backdrop, rebuilt, still behind the switcher.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(switcher.hwnd(), WM_COMMAND, ID_DARK_THEME, 0, SMTO_NORMAL, 5000, &answer));
    EXPECT_TRUE(ShowsTheme(switcher, !dark));
    EXPECT_TRUE(ShownAt(switcher.Backdrop(), switcher.Rect()));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
