/*
 * Creates the owned, hidden popup and subclasses it so that it paints a solid black client area,
 * onto which DWM draws the thumbnails.
 */
#include "switcher/PreviewWnd.h"

#include <commctrl.h>

#include "kit/ResourceManager.h"

namespace {
constexpr UINT_PTR kSubclassId = 0x505657;  // "PVW"
}

bool CPreviewWnd::Create(HWND owner) {
    // A static without SS_NOTIFY is transparent to hit-testing.
    m_wnd.reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, L"STATIC", nullptr, WS_POPUP,
                                  0, 0, 0, 0, owner, nullptr, kit::ResourceModule(), nullptr));
    // On failure nothing is subclassed.
    if (!m_wnd) return false;
    ::SetWindowSubclass(m_wnd.get(), SubclassProc, kSubclassId, 0);
    return true;
}

LRESULT CALLBACK CPreviewWnd::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    // Erasing is skipped because WM_PAINT fills the whole client area anyway.
    case WM_ERASEBKGND:
        return TRUE;
    // The subclass is removed on the window's last message, before the handle goes away.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}
