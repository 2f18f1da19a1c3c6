// The window layer's two looks, light and dark, in the flat style of the
// switcher: the colour tables behind the popup menus, the task panel and the
// buttons. Each component takes its theme by number, as the switcher sets
// them; the light and dark numbers differ per component.
#pragma once

#include <windows.h>

namespace kit {

// Theme numbers of the popup menus (the global paint theme) ...
constexpr int PAINT_THEME_LIGHT = 14;
constexpr int PAINT_THEME_DARK = 15;
// ... of the task panel ...
constexpr int PANEL_THEME_LIGHT = 15;
constexpr int PANEL_THEME_DARK = 16;
// ... and of the buttons.
constexpr int BUTTON_THEME_LIGHT = 14;
constexpr int BUTTON_THEME_DARK = 15;

// One look's colours.
struct Palette {
    // Window background (entry COLOR_BTNFACE of the colour table) and text.
    COLORREF background;
    COLORREF text;
    // Popup menus.
    COLORREF menuBackground;
    COLORREF menuText;
    COLORREF menuHighlight;
    COLORREF menuHighlightText;
    COLORREF menuDisabledText;
    COLORREF menuBorder;
    COLORREF menuSeparator;
    COLORREF menuCheckBox;
    // Buttons: a flat button shows only the hot, pressed and checked faces;
    // a captioned one always has its face and border.
    COLORREF buttonFace;
    COLORREF buttonBorder;
    COLORREF buttonText;
    COLORREF buttonHot;
    COLORREF buttonHotBorder;
    COLORREF buttonPressed;
    COLORREF buttonPressedText;
    COLORREF buttonChecked;
    COLORREF buttonCheckedBorder;
    COLORREF buttonDisabledText;
};

const Palette& LightPalette();
const Palette& DarkPalette();

// The global paint theme of the popup menus: PAINT_THEME_LIGHT or any other
// number for the dark look.
void SetPaintTheme(int theme);
int GetPaintTheme();
const Palette& PaintPalette();
// Entry `index` of the active paint theme's colour table, numbered like the
// system colours (COLOR_BTNFACE is the window background); the system's
// colour for an entry the theme does not change.
COLORREF GetThemeColor(int index);

}  // namespace kit
