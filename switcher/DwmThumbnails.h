// The preview's system calls: DWM thumbnails drawn into the preview popup,
// and the window queries that place them.
#pragma once

#include <windows.h>

#include "core/Preview.h"

class CDwmThumbnails : public qv::PreviewPlatform {
public:
    // The window every thumbnail is drawn into.
    void SetDestination(HWND hwnd) { m_destination = hwnd; }

    qv::ThumbnailId Register(qv::WindowId source) override;
    bool Update(qv::ThumbnailId thumb, const qv::ThumbnailProperties& props) override;
    std::optional<qv::Size> SourceSize(qv::ThumbnailId thumb) override;
    void Unregister(qv::ThumbnailId thumb) override;
    qv::WindowId ShellWindow() override;
    qv::WindowId FindTaskbar(bool primary) override;
    std::optional<qv::Rect> WindowRect(qv::WindowId hwnd) override;
    bool IsIconic(qv::WindowId hwnd) override;
    bool HasParent(qv::WindowId hwnd) override;
    std::optional<qv::Rect> NormalPosition(qv::WindowId hwnd) override;
    qv::Size VirtualScreenOrigin() override;

private:
    HWND m_destination = nullptr;
};
