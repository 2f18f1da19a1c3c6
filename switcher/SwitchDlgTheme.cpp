// The switcher's two looks, its control colours, the drop shadow and the
// translucent backdrop.
#include "switcher/SwitchDlg.h"

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "core/Scale.h"
#include "kit/BlurBehind.h"
#include "kit/Dpi.h"
#include "kit/Shadow.h"
#include "kit/Theme.h"
#include "res/resource.h"

namespace {

// One resource id for each icon button. ApplyTheme picks the light or dark set and gives menu,
// settings and full screen the big size and close, terminate and run the small one.
struct ButtonIcons {
    UINT menu, settings, fullScreen, close, terminate, run;
};
constexpr ButtonIcons kLightIcons{IDI_MENU_LIGHT,  IDI_SETTINGS_LIGHT,  IDI_FULL_SCREEN_LIGHT,
                                  IDI_CLOSE_LIGHT, IDI_TERMINATE_LIGHT, IDI_RUN_LIGHT};
constexpr ButtonIcons kDarkIcons{IDI_MENU_DARK,  IDI_SETTINGS_DARK,  IDI_FULL_SCREEN_DARK,
                                 IDI_CLOSE_DARK, IDI_TERMINATE_DARK, IDI_RUN_DARK};

// The two colours of the brush that OnCtlColor gives the preview border control, one for each
// look.
constexpr COLORREF kBorderLight = 0xB3B3B3;
constexpr COLORREF kBorderDark = 0x464343;
// Used with black for the backdrop colour, and only when FLAG_BLUR is set.
constexpr int kBackdropAlpha = 232;

}  // namespace

// The backdrop window starts with the dialog's bounds at the time of this call.
void CSwitchDlg::CreateBackdrop() {
    RECT rc;
    ::GetWindowRect(hwnd(), &rc);
    m_blurWnd.Create(rc);
    kit::EnableBlurBehind(hwnd());
}

void CSwitchDlg::ApplyTheme(BOOL bLight) {
    // Only exactly TRUE picks the light look; any other nonzero value gives the dark one.
    const bool light = bLight == TRUE;
    const int big = qv::BigButtonIconSize(kit::DpiX());
    const int small = qv::SmallButtonIconSize(kit::DpiX());

    kit::SetPaintTheme(light ? kit::PAINT_THEME_LIGHT : kit::PAINT_THEME_DARK);
    m_taskPanel.SetColors(light ? kit::TaskPanel::LightColors() : kit::TaskPanel::DarkColors());
    m_crText = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    m_crBorder = light ? kBorderLight : kBorderDark;
    m_crShadow = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const ButtonIcons& icons = light ? kLightIcons : kDarkIcons;
    m_btnMenu.SetIcon(big, icons.menu);
    m_btnSettings.SetIcon(big, icons.settings);
    m_btnFullScreen.SetIcon(big, icons.fullScreen);
    m_btnClose.SetIcon(small, icons.close);
    m_btnTerminate.SetIcon(small, icons.terminate);
    m_btnRun.SetIcon(small, icons.run);

    if (theApp.m_dwFlags & qv::FLAG_BLUR) {
        // Both looks share the backdrop; a fresh bitmap picks up the values.
        m_blurWnd.SetColor(RGB(0, 0, 0), kBackdropAlpha);
        m_blurWnd.DiscardBitmap();
    }

    // Read after SetPaintTheme has switched the look, and needed before the background brush is
    // made from it below.
    m_crBackground = kit::GetThemeColor(COLOR_BTNFACE);

    const int buttonTheme = light ? kit::BUTTON_THEME_LIGHT : kit::BUTTON_THEME_DARK;
    for (kit::IconButton* button :
         {&m_btnMenu, &m_btnFullScreen, &m_btnSettings, &m_btnClose, &m_btnTerminate, &m_btnRun})
        button->SetTheme(buttonTheme);

    // Captions on one line, cut with an ellipsis.
    m_taskPanel.SetTextFormat(DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);

    // reset replaces the brushes of the previous look. OnCtlColor hands these brushes out, so they
    // must outlive every control that paints with them.
    m_brBackground.reset(::CreateSolidBrush(m_crBackground));
    m_brBorder.reset(::CreateSolidBrush(m_crBorder));

    kit::FrameShadowManager::Instance().SetColor(m_crShadow);

    // A hidden switcher is placed afresh by ShowSwitcher, so only a visible one needs its backdrop
    // moved now.
    if (m_bVisible) PlaceBackdrop();
    ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Default runs first in every case, so the standard handling always takes place. Until ApplyTheme
// has made the brushes, its brush is returned unchanged.
HBRUSH CSwitchDlg::OnCtlColor(HDC dc, HWND control, UINT type) {
    auto hbr = reinterpret_cast<HBRUSH>(Default());
    if (!m_brBackground) return hbr;
    switch (type) {
    case CTLCOLOR_BTN:
    case CTLCOLOR_DLG:
        return m_brBackground.get();
    case CTLCOLOR_STATIC:
        // The preview border gets only the border brush, with no text settings, since it shows
        // just a coloured frame.
        if (control == m_stPreviewBorder) return m_brBorder.get();
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_crText);
        return m_brBackground.get();
    default:
        return hbr;
    }
}

// Turning the shadow off only detaches the window; the manager's settings stay as they are until
// the next call that turns it on.
void CSwitchDlg::EnableShadow(BOOL bEnable) {
    kit::FrameShadowManager& shadows = kit::FrameShadowManager::Instance();
    if (!bEnable) {
        shadows.Detach(hwnd());
        return;
    }
    // One DPI-scaled value serves as both the edge extent and the corner extent, and the zero
    // offset centres the shadow on the frame.
    const int extent = kit::ScaleX(10);
    shadows.SetExtent(extent);
    shadows.SetCornerExtent(extent);
    shadows.SetOffset({0, 0});
    // m_crShadow holds the current look's colour, and ApplyTheme also passes a new colour to the
    // manager whenever the look changes.
    shadows.SetColor(m_crShadow);
    shadows.SetTransparency(128);
    shadows.SetProfile({{0.0, 1.0}, {0.5, 0.5}, {1.0, 0.0}});
    shadows.Attach(hwnd());
}
