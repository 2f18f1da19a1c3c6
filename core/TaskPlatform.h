// The window, process and icon queries the task model asks of the system.
// The Win32 side implements them with the real calls; tests script a desktop.
// Platform-free: window and icon handles travel as plain integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Geometry.h"
#include "res/resource.h"  // the application table's numbered strings

namespace qv {

using IconId = uintptr_t;    // an HICON; 0 is no icon

// Window style bits the enumeration tests, with their Windows values.
constexpr uint32_t TASK_WS_VISIBLE = 0x10000000;
constexpr uint32_t TASK_WS_EX_TOOLWINDOW = 0x80;
constexpr uint32_t TASK_WS_EX_APPWINDOW = 0x40000;

// A tool window that does not ask for the taskbar makes no task.
inline bool IsToolWindowOnly(uint32_t exStyle) {
    return (exStyle & (TASK_WS_EX_APPWINDOW | TASK_WS_EX_TOOLWINDOW)) == TASK_WS_EX_TOOLWINDOW;
}

// WM_GETICON's wParam values.
enum class IconKind { Small = 0, Big = 1, Small2 = 2 };

// The outcome of one WM_GETICON sent with abort-if-hung and a time-out.
struct IconReply {
    bool sent = false;  // SendMessageTimeout succeeded
    IconId icon = 0;    // the answer when sent
    bool hung = false;  // when not sent: the last error read 0 or ERROR_TIMEOUT
};

// A file's last-write time and size: a program's facts stay valid while
// its executable's stamp is unchanged.
struct FileStamp {
    uint64_t lastWrite = 0;  // FILETIME as one number
    uint64_t size = 0;
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.lastWrite == b.lastWrite && a.size == b.size;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

class TaskPlatform {
public:
    virtual ~TaskPlatform() = default;

    // Enumeration.
    virtual uint32_t WindowStyle(WindowId hwnd) = 0;
    virtual uint32_t WindowExStyle(WindowId hwnd) = 0;
    virtual std::optional<Rect> WindowRect(WindowId hwnd) = 0;
    virtual WindowId Owner(WindowId hwnd) = 0;  // GW_OWNER
    virtual WindowId ShellWindow() = 0;
    // True only where the system has cloaking and reports the window cloaked;
    // a failing query counts as not cloaked.
    virtual bool IsCloaked(WindowId hwnd) = 0;
    // The class name as a 32-character buffer holds it; empty on failure.
    virtual std::wstring ClassName(WindowId hwnd) = 0;
    virtual uint32_t WindowProcessId(WindowId hwnd) = 0;
    virtual uint32_t CurrentProcessId() = 0;
    // The window's text read without sending it a message; empty when it has
    // none or the call fails.
    virtual std::wstring WindowText(WindowId hwnd) = 0;

    // Application identity.
    virtual std::wstring ProcessImagePath(uint32_t processId) = 0;  // empty when unknown
    // The version resource's FileDescription through its first translation;
    // empty when any step fails.
    virtual std::wstring FileDescription(const std::wstring& path) = 0;
    // nullopt when the file cannot be read: its facts are then not kept.
    virtual std::optional<FileStamp> FileStampOf(const std::wstring& path) { return std::nullopt; }
    virtual bool EqualNoCase(const std::wstring& a, const std::wstring& b) = 0;
    virtual std::wstring ResourceString(unsigned id) = 0;

    // Icons.
    virtual IconReply SendGetIcon(WindowId hwnd, IconKind kind) = 0;
    virtual IconId ClassIcon(WindowId hwnd, bool small) = 0;
    // The shell's icon of the file; nullopt when the shell call fails.
    virtual std::optional<IconId> ShellIcon(const std::wstring& path, bool small) = 0;
    // The system's default application icon: large shared, small newly loaded.
    virtual IconId DefaultIcon(bool small) = 0;
    virtual void DestroyIcon(IconId icon) = 0;

    // Activation and monitor.
    virtual WindowId LastActivePopup(WindowId hwnd) = 0;
    virtual bool IsWindow(WindowId hwnd) = 0;
    virtual bool IsWindowVisible(WindowId hwnd) = 0;
    virtual bool IsIconic(WindowId hwnd) = 0;
    // rcNormalPosition of the window placement; nullopt when the call fails.
    virtual std::optional<Rect> NormalRect(WindowId hwnd) = 0;
};

}  // namespace qv
