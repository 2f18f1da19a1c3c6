// The task model's queries answered by the running system.
#pragma once

#include <windows.h>

#include "core/TaskPlatform.h"
#include "kit/Geometry.h"

// Reinterprets the HICON's bits as the core's IconId, so a system icon handle can travel through
// the platform-neutral TaskPlatform interface; ToHicon below casts back, and a round trip returns
// the same handle.
inline qv::IconId ToIconId(HICON icon) { return reinterpret_cast<qv::IconId>(icon); }
inline HICON ToHicon(qv::IconId id) { return reinterpret_cast<HICON>(id); }

// Answers qv::TaskPlatform's window, process, file, icon and window-state queries from the running
// system; the icons it returns cross into the core as IconId values made by the casts above.
class Win32TaskPlatform : public qv::TaskPlatform {
public:
    uint32_t WindowStyle(qv::WindowId hwnd) override;
    uint32_t WindowExStyle(qv::WindowId hwnd) override;
    std::optional<qv::Rect> WindowRect(qv::WindowId hwnd) override;
    qv::WindowId Owner(qv::WindowId hwnd) override;
    qv::WindowId ShellWindow() override;
    bool IsCloaked(qv::WindowId hwnd) override;
    std::wstring ClassName(qv::WindowId hwnd) override;
    uint32_t WindowProcessId(qv::WindowId hwnd) override;
    uint32_t CurrentProcessId() override;
    std::wstring WindowText(qv::WindowId hwnd) override;

    std::wstring ProcessImagePath(uint32_t processId) override;
    std::wstring FileDescription(const std::wstring& path) override;
    std::optional<qv::FileStamp> FileStampOf(const std::wstring& path) override;
    bool EqualNoCase(const std::wstring& a, const std::wstring& b) override;
    std::wstring ResourceString(unsigned id) override;

    qv::IconReply SendGetIcon(qv::WindowId hwnd, qv::IconKind kind) override;
    qv::IconId ClassIcon(qv::WindowId hwnd, bool small) override;
    std::optional<qv::IconId> ShellIcon(const std::wstring& path, bool small) override;
    qv::IconId DefaultIcon(bool small) override;
    void DestroyIcon(qv::IconId icon) override;

    qv::WindowId LastActivePopup(qv::WindowId hwnd) override;
    bool IsWindow(qv::WindowId hwnd) override;
    bool IsWindowVisible(qv::WindowId hwnd) override;
    bool IsIconic(qv::WindowId hwnd) override;
    std::optional<qv::Rect> NormalRect(qv::WindowId hwnd) override;
};
