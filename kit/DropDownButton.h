// A push button that drops something down: a press of the left mouse button
// does not click it but at once sends the parent WM_COMMAND with the
// button's id and DROPDOWN_PRESSED as the notification code. The button
// shows itself pushed while the parent handles that (typically by tracking
// a popup menu under it), and no click follows the release.
#pragma once

#include <windows.h>

namespace kit {

constexpr WORD DROPDOWN_PRESSED = 7;

// Gives an existing button that behaviour for the rest of its life.
bool MakeDropDownButton(HWND button);

}  // namespace kit
