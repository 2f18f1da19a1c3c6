/*
 * Holds two fixed colour tables and one process-wide paint theme number that picks between them.
 * GetThemeColor maps system colour indexes onto the picked table and passes every other index to
 * GetSysColor. SetPaintTheme only stores the number, so a change shows from the next lookup on.
 */
#include "kit/Theme.h"

namespace kit {
namespace {

// A plain global with no locking; it gives the light look until SetPaintTheme is called.
int g_paintTheme = PAINT_THEME_LIGHT;

}  // namespace

const Palette& LightPalette() {
    // Function-local static: built on first call and returned by reference, so callers may keep
    // the reference for the life of the process. Initialisers follow the Palette field order: two
    // window colours, eight menu colours, ten button colours.
    static const Palette p{
        RGB(239, 239, 242), RGB(0, 0, 0),
        // menus
        RGB(246, 246, 246), RGB(30, 30, 30), RGB(201, 222, 245), RGB(0, 0, 0), RGB(162, 164, 165),
        RGB(204, 206, 219), RGB(224, 227, 230), RGB(51, 153, 255),
        // buttons
        RGB(236, 236, 240), RGB(204, 206, 219), RGB(30, 30, 30), RGB(201, 222, 245), RGB(51, 153, 255),
        RGB(0, 122, 204), RGB(255, 255, 255), RGB(213, 225, 242), RGB(51, 153, 255), RGB(162, 164, 165)};
    return p;
}

const Palette& DarkPalette() {
    static const Palette p{
        RGB(45, 45, 48), RGB(255, 255, 255),
        // menus
        RGB(27, 27, 28), RGB(241, 241, 241), RGB(62, 62, 64), RGB(255, 255, 255), RGB(101, 101, 101),
        RGB(51, 51, 55), RGB(51, 51, 55), RGB(0, 122, 204),
        // buttons
        RGB(63, 63, 70), RGB(85, 85, 92), RGB(241, 241, 241), RGB(62, 62, 64), RGB(0, 122, 204),
        RGB(0, 122, 204), RGB(255, 255, 255), RGB(0, 84, 153), RGB(0, 122, 204), RGB(109, 109, 109)};
    return p;
}

void SetPaintTheme(int theme) { g_paintTheme = theme; }
int GetPaintTheme() { return g_paintTheme; }

// Exact comparison: PAINT_THEME_DARK, 0 or any other number selects the dark table.
const Palette& PaintPalette() { return g_paintTheme == PAINT_THEME_LIGHT ? LightPalette() : DarkPalette(); }

// Under the dark theme, COLOR_MENU gives menuBackground, RGB(27, 27, 28); an unlisted index such
// as COLOR_WINDOW gives the system colour whatever the theme.
COLORREF GetThemeColor(int index) {
    const Palette& p = PaintPalette();
    switch (index) {
    case COLOR_BTNFACE:
        return p.background;
    case COLOR_BTNTEXT:
    // Button text and window text share one colour.
    case COLOR_WINDOWTEXT:
        return p.text;
    case COLOR_MENU:
        return p.menuBackground;
    case COLOR_MENUTEXT:
        return p.menuText;
    case COLOR_HIGHLIGHT:
        return p.menuHighlight;
    case COLOR_HIGHLIGHTTEXT:
        return p.menuHighlightText;
    case COLOR_GRAYTEXT:
        return p.menuDisabledText;
    default:
        return ::GetSysColor(index);
    }
}

}  // namespace kit
