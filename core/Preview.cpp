/*
 * Builds a live preview of one monitor by registering desktop window manager thumbnails into fixed
 * slots: the desktop and the taskbar when the task's monitor changes, then the task's windows. The
 * free functions decide whether a rectangle lies on the monitor, where a minimized window would
 * stand, and how screen coordinates scale into the preview. Every registration ends in Finish,
 * which sets the properties or unregisters, so a slot holds either a working thumbnail or 0. The
 * desktop and taskbar slots persist across Show calls while curMonitor is unchanged.
 */
#include "core/Preview.h"

#include "core/Int32.h"

namespace qv {
namespace {

// False for a null list as well as an out-of-range index, so Show then registers no windows.
bool Inside(int index, const std::vector<MonitorRects>* monitors) {
    return monitors && index >= 0 && index < static_cast<int>(monitors->size());
}

}  // namespace

bool TouchesMonitor(const Rect& r, const Rect& mon) {
    // The comparisons are strict, so a shared edge touches: r.left = 1920 with mon.right = 1920
    // still counts.
    return !(r.left > mon.right || r.top > mon.bottom || r.right < mon.left || r.bottom < mon.top);
}

Rect MapToPreview(const Rect& r, const Rect& mon, Size preview) {
    const int32_t mw = mon.Width();
    const int32_t mh = mon.Height();
    // A monitor without area would divide by zero; the empty result is rejected by
    // RegisterWindowThumbnail's IsEmptyRect check.
    if (mw <= 0 || mh <= 0) return {};
    const int32_t pw = preview.cx;
    const int32_t ph = preview.cy;
    // The rounding terms favour the longer side of the window, so that a
    // window covering the monitor covers the preview exactly.
    int32_t rx, ry;
    // Example: monitor 1920x1080, preview 192x108, a wide window covering the monitor gives rx =
    // 960 and ry = 1079; left = -960/1920 truncates to 0, right = 369600/1920 = 192, top =
    // -1079/1080 truncates to 0, bottom = 117719/1080 = 108.
    if (r.Height() <= r.Width()) {
        rx = Div(Add(mw, 1), 2);
        ry = Sub(mh, 1);
    } else {
        rx = Sub(mw, 1);
        ry = Div(Add(mh, 1), 2);
    }
    Rect dest;
    // A window starting at x = 960 on that monitor gives left = (193 * 960 - 960) / 1920 = 96,
    // half the preview.
    dest.left = Div(Sub(Mul(Add(pw, 1), Sub(r.left, mon.left)), rx), mw);
    dest.right = Div(Add(rx, Mul(Sub(r.right, mon.left), pw)), mw);
    dest.top = Div(Sub(Mul(Add(ph, 1), Sub(r.top, mon.top)), ry), mh);
    dest.bottom = Div(Add(ry, Mul(Sub(r.bottom, mon.top), ph)), mh);
    return dest;
}

Rect MinimizedWindowRect(const Rect& restored, const Rect& work, Size source, Size scale20) {
    const int32_t ww = work.Width();
    const int32_t wh = work.Height();
    const int32_t cx = source.cx;
    const int32_t cy = source.cy;
    // Example: work area 1920x1040, scale20 20x20, restored 800x600, source 1936x1056: both sides
    // exceed the work area by less than 20, so the result is {-8, -8, 1928, 1048} relative to the
    // work area's corner.
    if (cx > restored.Width() && cx > ww && cx < Add(ww, scale20.cx) && cy > restored.Height() && cy > wh &&
        cy < Add(wh, scale20.cy)) {
        Rect r;
        r.left = Add(work.left, Div(Sub(ww, cx), 2));
        r.top = Add(work.top, Div(Sub(wh, cy), 2));
        r.right = Add(r.left, cx);
        r.bottom = Add(r.top, cy);
        return r;
    }
    return restored;
}

void PreviewThumbnails::Release(int first, int last) {
    // The clamps make out-of-range bounds harmless; first > last does nothing.
    if (first < 0) first = 0;
    if (last >= kPreviewSlots) last = kPreviewSlots - 1;
    for (int i = first; i <= last; ++i) {
        if (m_slots[i]) {
            m_platform.Unregister(m_slots[i]);
            // Zeroing the slot keeps a later Release or the destructor from unregistering it
            // twice.
            m_slots[i] = 0;
        }
    }
}

void PreviewThumbnails::Show(const PreviewRequest& req, int& curMonitor, const std::function<Size()>& layout) {
    Size preview = req.previewSize;
    if (req.monitor != curMonitor) {
        curMonitor = req.monitor;
        // The layout runs before any registration, so every thumbnail is mapped with the new
        // preview size.
        if (layout) preview = layout();
        if (req.desktopPreview) {
            // Clears the previous monitor's desktop and taskbar before new ones are made.
            Release(kTaskbarSlot, kDesktopSlot);
            if (Inside(curMonitor, req.monitors)) {
                const MonitorRects& mon = (*req.monitors)[curMonitor];
                // The desktop is registered before the taskbar, which is registered before the
                // windows, so each lies over the one before.
                m_slots[kDesktopSlot] = RegisterDesktopThumbnail(mon, preview);
                // Monitor 0 is taken to carry the primary taskbar.
                const WindowId taskbar = m_platform.FindTaskbar(curMonitor == 0);
                if (taskbar) m_slots[kTaskbarSlot] = RegisterWindowThumbnail(taskbar, mon, preview, req.scale20);
            }
        }
    }
    // Also reached when the monitor is unchanged, with the desktop and taskbar slots kept from
    // before.
    if (!Inside(curMonitor, req.monitors)) return;
    const MonitorRects& mon = (*req.monitors)[curMonitor];

    // From the last recorded window to the first: the topmost window is
    // registered last and so lies over the others.
    const int count = static_cast<int>(req.windows.size()) < kPreviewWindowSlots
                          ? static_cast<int>(req.windows.size())
                          : kPreviewWindowSlots;
    // At most 16 windows: with 20 recorded, k runs 15 down to 0 and the rest are left out.
    for (int k = count - 1; k >= 0; --k) {
        m_slots[k] = RegisterWindowThumbnail(req.windows[k], mon, preview, req.scale20);
        // Without desktop preview the loop stops at its first successful registration, so one
        // window slot is filled; failed attempts leave 0.
        if (m_slots[k] && !req.desktopPreview) break;
    }
}

ThumbnailId PreviewThumbnails::Finish(ThumbnailId thumb, const ThumbnailProperties& props) {
    // A thumbnail whose properties could not be set is released at once, so no slot keeps one.
    if (!m_platform.Update(thumb, props)) {
        m_platform.Unregister(thumb);
        return 0;
    }
    return thumb;
}

ThumbnailId PreviewThumbnails::RegisterDesktopThumbnail(const MonitorRects& mon, Size preview) {
    const WindowId shell = m_platform.ShellWindow();
    const std::optional<Rect> rc = m_platform.WindowRect(shell);
    if (!rc || IsEmptyRect(*rc) || !TouchesMonitor(*rc, mon.monitor)) return 0;
    const ThumbnailId thumb = m_platform.Register(shell);
    if (!thumb) return 0;

    // The source is the monitor in the shell window's coordinates: with the virtual origin at
    // (-1920, 0), monitor {0, 0, 1920, 1080} becomes {1920, 0, 3840, 1080}.
    const Size origin = m_platform.VirtualScreenOrigin();
    ThumbnailProperties props;
    props.flags = TNP_RECTDESTINATION | TNP_RECTSOURCE | TNP_VISIBLE | TNP_SOURCECLIENTAREAONLY;
    props.destination = {0, 0, preview.cx, preview.cy};
    props.source = {Sub(mon.monitor.left, origin.cx), Sub(mon.monitor.top, origin.cy),
                    Sub(mon.monitor.right, origin.cx), Sub(mon.monitor.bottom, origin.cy)};
    props.visible = true;
    props.sourceClientAreaOnly = false;
    return Finish(thumb, props);
}

ThumbnailId PreviewThumbnails::RegisterWindowThumbnail(WindowId hwnd, const MonitorRects& mon, Size preview, Size scale20) {
    Rect r;
    // A minimized window's own rectangle is not used; its placement's normal position stands in,
    // and an owned or child one gives 0.
    const bool iconic = m_platform.IsIconic(hwnd);
    if (iconic) {
        if (m_platform.HasParent(hwnd)) return 0;
        const std::optional<Rect> normal = m_platform.NormalPosition(hwnd);
        if (!normal) return 0;
        r = *normal;
    } else {
        const std::optional<Rect> rc = m_platform.WindowRect(hwnd);
        if (!rc || IsEmptyRect(*rc) || !TouchesMonitor(*rc, mon.monitor)) return 0;
        r = *rc;
    }

    const ThumbnailId thumb = m_platform.Register(hwnd);
    if (!thumb) return 0;

    if (iconic) {
        // Asked only after a successful registration: the size of a thumbnail
        // that does not exist is nobody's to give.
        if (const std::optional<Size> source = m_platform.SourceSize(thumb))
            r = MinimizedWindowRect(r, mon.work, *source, scale20);
        // The recentred rectangle may leave the monitor; the thumbnail already exists and must be
        // unregistered.
        if (!TouchesMonitor(r, mon.monitor)) {
            m_platform.Unregister(thumb);
            return 0;
        }
    }

    const Rect dest = MapToPreview(r, mon.monitor, preview);
    if (IsEmptyRect(dest)) {
        m_platform.Unregister(thumb);
        return 0;
    }

    ThumbnailProperties props;
    // Without TNP_RECTSOURCE the whole window is shown, scaled into dest.
    props.flags = TNP_RECTDESTINATION | TNP_VISIBLE | TNP_SOURCECLIENTAREAONLY;
    props.destination = dest;
    props.visible = true;
    props.sourceClientAreaOnly = false;
    return Finish(thumb, props);
}

}  // namespace qv
