// The live preview: a scaled replica of one monitor built from desktop
// window manager thumbnails (the desktop, the taskbar, then the task's
// windows) inside the preview popup, and the slots that hold them.
//
// All geometry is signed 32-bit with divisions truncating toward zero, in
// the grouping written in Preview.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Geometry.h"

namespace qv {

using ThumbnailId = uintptr_t;  // an HTHUMBNAIL; 0 is none

// DWM_TNP_* bits of the thumbnail properties, with their Windows values.
constexpr uint32_t TNP_RECTDESTINATION = 0x1;
constexpr uint32_t TNP_RECTSOURCE = 0x2;
constexpr uint32_t TNP_VISIBLE = 0x8;
constexpr uint32_t TNP_SOURCECLIENTAREAONLY = 0x10;

struct ThumbnailProperties {
    uint32_t flags = 0;
    Rect destination;
    Rect source;
    bool visible = false;
    bool sourceClientAreaOnly = false;
};

struct MonitorRects {
    Rect monitor;  // rcMonitor
    Rect work;     // rcWork
};

// The system calls the preview makes. The destination of every thumbnail is
// the preview popup, which the real side knows.
class PreviewPlatform {
public:
    virtual ~PreviewPlatform() = default;
    // DwmRegisterThumbnail; 0 when it fails.
    virtual ThumbnailId Register(WindowId source) = 0;
    virtual bool Update(ThumbnailId thumb, const ThumbnailProperties& props) = 0;
    // DwmQueryThumbnailSourceSize; only ever asked of a registered thumbnail.
    virtual std::optional<Size> SourceSize(ThumbnailId thumb) = 0;
    virtual void Unregister(ThumbnailId thumb) = 0;

    virtual WindowId ShellWindow() = 0;
    // The taskbar window with an empty title: the primary one
    // ("Shell_TrayWnd") or the first secondary one; 0 when there is none.
    virtual WindowId FindTaskbar(bool primary) = 0;
    virtual std::optional<Rect> WindowRect(WindowId hwnd) = 0;
    virtual bool IsIconic(WindowId hwnd) = 0;
    // Whether GetParent names a window (a parent, or a popup's owner).
    virtual bool HasParent(WindowId hwnd) = 0;
    // rcNormalPosition of the window's placement.
    virtual std::optional<Rect> NormalPosition(WindowId hwnd) = 0;
    // The top-left corner of the virtual screen.
    virtual Size VirtualScreenOrigin() = 0;
};

// Whether r touches mon: only lying wholly beyond one edge fails, so shared
// edges count.
bool TouchesMonitor(const Rect& r, const Rect& mon);

// The place of a screen rectangle in a preview of size `preview` that shows
// the monitor `mon`. The result may reach beyond the preview.
Rect MapToPreview(const Rect& r, const Rect& mon, Size preview);

// A window minimized from the maximized state keeps its restored rectangle
// in its placement, while its thumbnail has the maximized size: a source
// just larger than the work area (by less than 20 px at 96 DPI, scaled as
// scale20) is centred in the work area instead.
Rect MinimizedWindowRect(const Rect& restored, const Rect& work, Size source, Size scale20);

constexpr int kPreviewWindowSlots = 16;  // slots 0-15: the task's windows
constexpr int kTaskbarSlot = 16;
constexpr int kDesktopSlot = 17;
constexpr int kPreviewSlots = 18;

// What one preview is built from.
struct PreviewRequest {
    // The task's recorded windows, the topmost first.
    std::vector<WindowId> windows;
    // The task's monitor: an index into `monitors`.
    int monitor = -1;
    const std::vector<MonitorRects>* monitors = nullptr;
    // The options' desktop preview: the desktop and the taskbar behind the
    // windows. Without it only the first window that can be shown is.
    bool desktopPreview = true;
    Size previewSize;  // the current layout's preview size
    Size scale20{20, 20};  // ScaleX(20), ScaleY(20)
};

class PreviewThumbnails {
public:
    explicit PreviewThumbnails(PreviewPlatform& platform) : m_platform(platform) {}
    ~PreviewThumbnails() { Release(0, kPreviewSlots - 1); }
    PreviewThumbnails(const PreviewThumbnails&) = delete;
    PreviewThumbnails& operator=(const PreviewThumbnails&) = delete;

    ThumbnailId Slot(int i) const { return i >= 0 && i < kPreviewSlots ? m_slots[i] : 0; }
    // Unregisters the filled slots first..last and empties them.
    void Release(int first, int last);

    // Builds the preview of one task; the window slots must be empty.
    // curMonitor is the monitor the layout and the desktop and taskbar
    // thumbnails were made for (-1 none). When the task's monitor differs,
    // it becomes current and `layout` lays the switcher out for it and
    // answers the new preview size.
    void Show(const PreviewRequest& req, int& curMonitor, const std::function<Size()>& layout);

    // The desktop thumbnail: exactly the part of the shell window on `mon`,
    // filling the preview. 0 on failure.
    ThumbnailId RegisterDesktopThumbnail(const MonitorRects& mon, Size preview);
    // A window at its place on `mon`. 0 when the window is elsewhere, a
    // minimized owned popup, maps to nothing, or a call fails.
    ThumbnailId RegisterWindowThumbnail(WindowId hwnd, const MonitorRects& mon, Size preview, Size scale20);

private:
    // Sets the properties of a new thumbnail; releases it when that fails.
    ThumbnailId Finish(ThumbnailId thumb, const ThumbnailProperties& props);

    PreviewPlatform& m_platform;
    ThumbnailId m_slots[kPreviewSlots] = {};
};

}  // namespace qv
