// The switcher window of a running copy, read from outside as any program
// could: visibility, z-order band and the title line above the preview.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class SwitcherWindow {
public:
    explicit SwitcherWindow(HWND hwnd = nullptr) : m_hwnd(hwnd) {}

    HWND hwnd() const { return m_hwnd; }
    bool Visible() const { return ::IsWindowVisible(m_hwnd) != FALSE; }
    bool Topmost() const;
    // Window rectangles in screen coordinates: the switcher's own, its client
    // area, and the control with this id (empty when there is none).
    RECT Rect() const;
    RECT ClientRect() const;
    RECT ControlRect(int id) const;
    // The popup that floats over the preview area, owned by the switcher;
    // NULL when there is none.
    HWND PreviewPopup() const;
    // The translucent backdrop behind the switcher: a layered popup of the
    // same process; NULL when there is none.
    HWND Backdrop() const;
    // The drop shadow around the switcher: a layered window of the same
    // process; NULL when there is none.
    HWND Shadow() const;
    // The text of the title static: in compact mode the selected task's
    // window title. Read with WM_GETTEXT, which the system carries across
    // processes.
    std::wstring TitleLine() const;

    bool WaitVisible() const;
    bool WaitHidden() const;
    // Waits until the title line reads `text`; `seen` gets the last text read.
    bool WaitTitleLine(const std::wstring& text, std::wstring* seen = nullptr) const;

private:
    HWND m_hwnd;
};

// The text of any window, read with WM_GETTEXT under a time-out.
std::wstring WindowTextOf(HWND hwnd);

}  // namespace e2e
