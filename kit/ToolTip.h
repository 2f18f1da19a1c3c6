// One tooltip control serving several child windows of a dialog.
#pragma once

#include <windows.h>
#include <string>

#include "kit/Handle.h"

namespace kit {

// A tooltip control window of our own. It has no owner: a tooltip owned by
// a dialog sits between the dialog and its other popups in z-order, and a
// click that falls through a transparent popup must find the dialog
// directly below it.
UniqueWindow CreateToolTipWindow();

class ToolTip {
public:
    // Creates the control for the owner's children; safe to call once.
    bool Create(HWND owner);
    // Sets (or adds) the tooltip text of one child window.
    void SetText(HWND tool, const std::wstring& text);
    HWND hwnd() const { return m_tip.get(); }

private:
    HWND m_owner = nullptr;
    UniqueWindow m_tip;
};

}  // namespace kit
