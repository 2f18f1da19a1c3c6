// The black popup over the preview area into which the desktop window
// manager draws the thumbnails. It takes no mouse input: a click falls
// through to the preview border below it.
#pragma once

#include <windows.h>

#include "kit/Handle.h"

class CPreviewWnd {
public:
    // The hidden, topmost tool popup owned by `owner`.
    bool Create(HWND owner);
    HWND get() const { return m_wnd.get(); }
    explicit operator bool() const { return static_cast<bool>(m_wnd); }

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR ref);
    kit::UniqueWindow m_wnd;
};
