// A push or check button of a dialog template, drawn in the window layer's
// flat look: an icon (centred, or left of the caption), a face only where
// the look wants one, never a focus rectangle. The control keeps its own
// behaviour (clicks, BN_CLICKED, the auto check of a check button); only
// its painting is taken over, through a window subclass.
//
// Other pieces may subclass the same control as well (each with its own
// subclass id): the last one installed sees messages first.
#pragma once

#include <windows.h>

#include "kit/Handle.h"
#include "kit/Theme.h"

namespace kit {

class IconButton {
public:
    IconButton() = default;
    ~IconButton();
    IconButton(const IconButton&) = delete;
    IconButton& operator=(const IconButton&) = delete;

    // Takes over an existing button control; false when there is none.
    bool Attach(HWND button);
    void Detach();
    HWND hwnd() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }

    // A flat button draws its face only while hot, pressed or checked; a
    // captioned one always (the default).
    void SetFlat(bool flat);
    bool IsFlat() const { return m_flat; }
    // BUTTON_THEME_LIGHT, or any other number for the dark look.
    void SetTheme(int theme);
    int GetTheme() const { return m_theme; }
    // The icon with this resource id at size x size pixels (0: none).
    void SetIcon(int size, UINT id, bool redraw = true);
    UINT GetIconId() const { return m_iconId; }
    int GetIconSize() const { return m_iconSize; }
    HICON GetIcon() const { return m_icon.get(); }

    void SetChecked(bool checked);
    bool IsChecked() const;
    bool IsHot() const { return m_hot; }

    // Draws the button as it stands into dc (client coordinates).
    void Draw(HDC dc) const;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();
    // Runs the control's own handling of a state change, then repaints in
    // this look.
    LRESULT DefaultThenRepaint(UINT msg, WPARAM wParam, LPARAM lParam);
    const Palette& Colors() const;

    HWND m_hwnd = nullptr;
    bool m_flat = false;
    int m_theme = BUTTON_THEME_LIGHT;
    bool m_hot = false;
    bool m_tracking = false;
    UniqueIcon m_icon;
    UINT m_iconId = 0;
    int m_iconSize = 0;
};

}  // namespace kit
