// Conversions between Win32 handles and rectangles and the core's plain
// values, and the one way the windows here measure a child window.
#pragma once

#include <windows.h>

#include <optional>

#include "core/Geometry.h"

inline qv::WindowId ToWindowId(HWND hwnd) { return reinterpret_cast<qv::WindowId>(hwnd); }
inline HWND ToHwnd(qv::WindowId id) { return reinterpret_cast<HWND>(id); }
inline qv::Rect ToCoreRect(const RECT& rc) { return {rc.left, rc.top, rc.right, rc.bottom}; }

namespace kit {

// The window rectangle of child in the client coordinates of parent.
inline RECT ChildRect(HWND child, HWND parent) {
    RECT rc{};
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The window's rectangle in screen coordinates; nothing when the call fails.
inline std::optional<qv::Rect> WindowRectOf(HWND hwnd) {
    RECT rc;
    if (!::GetWindowRect(hwnd, &rc)) return std::nullopt;
    return ToCoreRect(rc);
}

// The rcNormalPosition of the window's placement; nothing when the call fails.
inline std::optional<qv::Rect> NormalRectOf(HWND hwnd) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(hwnd, &placement)) return std::nullopt;
    return ToCoreRect(placement.rcNormalPosition);
}

}  // namespace kit
