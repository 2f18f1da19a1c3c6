// Move-only owners for Win32 handles, one alias per handle kind, and small
// scope types for calls that come in pairs.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <utility>

namespace kit {

// Owns one handle of type H and releases it with Close. `Invalid` is the
// value that means "no handle" (0 for most kinds, -1 for files).
template <typename H, auto Close, intptr_t Invalid = 0>
class Handle {
public:
    Handle() = default;
    // Takes ownership of h as given; passing the Invalid value makes an empty owner.
    explicit Handle(H h) : m_h(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Moving leaves the source empty, so only one owner ever closes a given handle.
    Handle(Handle&& o) noexcept : m_h(o.release()) {}
    Handle& operator=(Handle&& o) noexcept {
        // The self-check keeps a self-move from closing the handle it is meant to keep.
        if (this != &o) reset(o.release());
        return *this;
    }

    H get() const { return m_h; }
    // Tests against Invalid, not null: for UniqueFile the empty value is -1, so a null handle
    // counts as held.
    explicit operator bool() const { return m_h != Empty(); }
    // Gives up ownership without closing; from then on the caller must release the returned
    // handle.
    H release() { return std::exchange(m_h, Empty()); }
    void reset(H h = Empty()) {
        // The held handle is closed before h is stored, so h must not be the handle already held,
        // or it would be closed and then kept.
        if (m_h != Empty()) Close(m_h);
        m_h = h;
    }
    // For out-parameters: releases what is held and hands out the slot.
    H* put() {
        // Closing first means a handle written into the slot replaces the old one instead of
        // leaking it.
        reset();
        return &m_h;
    }

private:
    // The C-style cast turns the integer into any handle type, pointer or not; -1 yields
    // INVALID_HANDLE_VALUE for HANDLE.
    static H Empty() { return (H)Invalid; }
    H m_h = Empty();
};

namespace detail {
// Each closer wraps a release call in a function taking the exact handle type, since Handle calls
// Close with H; what the release returns is dropped.
inline void CloseWindow(HWND h) { ::DestroyWindow(h); }
inline void CloseIcon(HICON h) { ::DestroyIcon(h); }
inline void CloseGdi(HGDIOBJ h) { ::DeleteObject(h); }
inline void CloseMenu(HMENU h) { ::DestroyMenu(h); }
inline void CloseHook(HHOOK h) { ::UnhookWindowsHookEx(h); }
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void CloseKernel(HANDLE h) { ::CloseHandle(h); }
inline void CloseDC(HDC h) { ::DeleteDC(h); }
inline void CloseImageList(HIMAGELIST h) { ::ImageList_Destroy(h); }
inline void CloseModule(HMODULE h) { ::FreeLibrary(h); }
}  // namespace detail

using UniqueWindow = Handle<HWND, detail::CloseWindow>;
using UniqueIcon = Handle<HICON, detail::CloseIcon>;
using UniqueBitmap = Handle<HBITMAP, detail::CloseGdi>;
using UniqueFont = Handle<HFONT, detail::CloseGdi>;
using UniqueBrush = Handle<HBRUSH, detail::CloseGdi>;
using UniqueMenu = Handle<HMENU, detail::CloseMenu>;
using UniqueHook = Handle<HHOOK, detail::CloseHook>;
using UniqueKey = Handle<HKEY, detail::CloseKey>;
using UniqueHandle = Handle<HANDLE, detail::CloseKernel>;
using UniqueFile = Handle<HANDLE, detail::CloseKernel, -1>;
using UniqueMemDC = Handle<HDC, detail::CloseDC>;
using UniqueImageList = Handle<HIMAGELIST, detail::CloseImageList>;
using UniqueModule = Handle<HMODULE, detail::CloseModule>;

// GetDC / ReleaseDC.
class WindowDC {
public:
    // GetDC may return null; operator bool reports that, and the destructor then releases nothing.
    explicit WindowDC(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
    ~WindowDC() {
        if (m_dc) ::ReleaseDC(m_hwnd, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// BeginPaint / EndPaint.
class PaintScope {
public:
    // BeginPaint's result is not checked; the destructor calls EndPaint in any case, which ends
    // the paint cycle.
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd) { m_dc = ::BeginPaint(hwnd, &m_ps); }
    ~PaintScope() { ::EndPaint(m_hwnd, &m_ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC get() const { return m_dc; }
    const PAINTSTRUCT& ps() const { return m_ps; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc;
};

// SelectObject, restored at scope end.
class SelectScope {
public:
    // SelectObject returns the object it replaced, or null or HGDI_ERROR on failure; only a real
    // previous object is selected back, and ok() reports whether the selection took.
    SelectScope(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(::SelectObject(dc, obj)) {}
    ~SelectScope() {
        if (m_old && m_old != HGDI_ERROR) ::SelectObject(m_dc, m_old);
    }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;
    bool ok() const { return m_old && m_old != HGDI_ERROR; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

}  // namespace kit
