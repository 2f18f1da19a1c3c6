/*
 * Implements qv::PreviewPlatform with DWM thumbnails and window queries. The opaque ids the core
 * passes around are window and thumbnail handles cast to integers. Failures come back as 0 or
 * std::nullopt rather than error codes. Register draws into the window given to SetDestination.
 */
#include "switcher/DwmThumbnails.h"

#include <dwmapi.h>

#include "kit/Geometry.h"

namespace {

HTHUMBNAIL ToThumbnail(qv::ThumbnailId id) { return reinterpret_cast<HTHUMBNAIL>(id); }
RECT ToRect(const qv::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

qv::ThumbnailId CDwmThumbnails::Register(qv::WindowId source) {
    HTHUMBNAIL thumb = nullptr;
    // A failed call or a null handle yields 0, the id that stands for no thumbnail.
    if (FAILED(::DwmRegisterThumbnail(m_destination, ToHwnd(source), &thumb)) || !thumb) return 0;
    return reinterpret_cast<qv::ThumbnailId>(thumb);
}

bool CDwmThumbnails::Update(qv::ThumbnailId thumb, const qv::ThumbnailProperties& props) {
    DWM_THUMBNAIL_PROPERTIES p{};
    // The flags pass through unchanged and choose which of the following fields DWM applies.
    p.dwFlags = props.flags;
    p.rcDestination = ToRect(props.destination);
    p.rcSource = ToRect(props.source);
    p.fVisible = props.visible;
    p.fSourceClientAreaOnly = props.sourceClientAreaOnly;
    return SUCCEEDED(::DwmUpdateThumbnailProperties(ToThumbnail(thumb), &p));
}

std::optional<qv::Size> CDwmThumbnails::SourceSize(qv::ThumbnailId thumb) {
    SIZE size{};
    if (FAILED(::DwmQueryThumbnailSourceSize(ToThumbnail(thumb), &size))) return std::nullopt;
    return qv::Size{size.cx, size.cy};
}

void CDwmThumbnails::Unregister(qv::ThumbnailId thumb) { ::DwmUnregisterThumbnail(ToThumbnail(thumb)); }

qv::WindowId CDwmThumbnails::ShellWindow() { return ToWindowId(::GetShellWindow()); }

qv::WindowId CDwmThumbnails::FindTaskbar(bool primary) {
    // An empty title, not a null one: only a taskbar without a title matches.
    return ToWindowId(::FindWindowW(primary ? L"Shell_TrayWnd" : L"Shell_SecondaryTrayWnd", L""));
}

std::optional<qv::Rect> CDwmThumbnails::WindowRect(qv::WindowId hwnd) { return kit::WindowRectOf(ToHwnd(hwnd)); }

bool CDwmThumbnails::IsIconic(qv::WindowId hwnd) { return ::IsIconic(ToHwnd(hwnd)) != FALSE; }

bool CDwmThumbnails::HasParent(qv::WindowId hwnd) { return ::GetParent(ToHwnd(hwnd)) != nullptr; }

std::optional<qv::Rect> CDwmThumbnails::NormalPosition(qv::WindowId hwnd) {
    return kit::NormalRectOf(ToHwnd(hwnd));
}

qv::Size CDwmThumbnails::VirtualScreenOrigin() {
    // Negative when a monitor lies to the left of or above the primary one.
    return {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)};
}
