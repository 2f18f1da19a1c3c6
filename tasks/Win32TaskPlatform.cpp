/*
 * Gives the core task code its view of Win32: window styles, rectangles, owners, classes and
 * texts; process image paths; file descriptions and stamps; and window, class, shell and default
 * icons. Each method turns a qv identifier into a Win32 handle and back. A failure comes back as
 * an empty string, nullopt, zero or false rather than as an error. Two calls depend on functions
 * found at run time: cloaking on DwmGetWindowAttribute from dwmapi, and image paths on the pointer
 * that CTaskList loads.
 */
#include "tasks/Win32TaskPlatform.h"

#include <shellapi.h>
#include <psapi.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "kit/Handle.h"
#include "kit/ResourceManager.h"
#include "kit/WinVersion.h"
#include "tasks/TaskList.h"

namespace {

constexpr DWORD kCloakedAttribute = 14;  // DWMWA_CLOAKED
// WM_GETICON waits at most this long for each request, so a slow window costs a refresh no more
// than a quarter of a second per icon asked for.
constexpr UINT kIconTimeoutMs = 250;
// Image paths longer than this many characters come back cut.
constexpr DWORD kPathChars = 1024;

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// Cloaking exists from Windows 8 on; dwmapi is loaded only there, and kept
// for the rest of the run.
DwmGetWindowAttributeFn CloakingQuery() {
    // Function-local statics are initialised once, on the first call, even when two threads make
    // that call at the same time. The library and the function pointer then stay for the rest of
    // the run.
    static kit::UniqueModule dwmapi(kit::IsWindowsVersionOrLater(6, 2) ? ::LoadLibraryW(L"dwmapi.dll") : nullptr);
    static const auto query =
        dwmapi ? reinterpret_cast<DwmGetWindowAttributeFn>(::GetProcAddress(dwmapi.get(), "DwmGetWindowAttribute"))
               : nullptr;
    return query;
}

// A path a system call wrote into a buffer of kPathChars, which it need not
// have terminated when the path was too long.
std::wstring PathFromBuffer(const wchar_t* buffer) { return std::wstring(buffer, wcsnlen(buffer, kPathChars)); }

}  // namespace

// GetWindowLongPtrW returns a LONG_PTR; only its low 32 bits, where the style flags lie, are kept.
uint32_t Win32TaskPlatform::WindowStyle(qv::WindowId hwnd) {
    return static_cast<uint32_t>(::GetWindowLongPtrW(ToHwnd(hwnd), GWL_STYLE));
}

uint32_t Win32TaskPlatform::WindowExStyle(qv::WindowId hwnd) {
    return static_cast<uint32_t>(::GetWindowLongPtrW(ToHwnd(hwnd), GWL_EXSTYLE));
}

std::optional<qv::Rect> Win32TaskPlatform::WindowRect(qv::WindowId hwnd) { return kit::WindowRectOf(ToHwnd(hwnd)); }

qv::WindowId Win32TaskPlatform::Owner(qv::WindowId hwnd) { return ToWindowId(::GetWindow(ToHwnd(hwnd), GW_OWNER)); }

qv::WindowId Win32TaskPlatform::ShellWindow() { return ToWindowId(::GetShellWindow()); }

// True only when the query exists, returns S_OK and reports a nonzero value; without dwmapi every
// window counts as not cloaked.
bool Win32TaskPlatform::IsCloaked(qv::WindowId hwnd) {
    DwmGetWindowAttributeFn query = CloakingQuery();
    if (!query) return false;
    DWORD cloaked = 0;
    return query(ToHwnd(hwnd), kCloakedAttribute, &cloaked, sizeof(cloaked)) == S_OK && cloaked != 0;
}

std::wstring Win32TaskPlatform::ClassName(qv::WindowId hwnd) {
    wchar_t name[32];
    // GetClassNameW truncates to fit the buffer, so any class name longer than 31 characters comes
    // back cut to 31.
    int length = ::GetClassNameW(ToHwnd(hwnd), name, 32);
    return length > 0 ? std::wstring(name, length) : std::wstring();
}

uint32_t Win32TaskPlatform::WindowProcessId(qv::WindowId hwnd) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(ToHwnd(hwnd), &processId);
    return processId;
}

uint32_t Win32TaskPlatform::CurrentProcessId() { return ::GetCurrentProcessId(); }

// InternalGetWindowText reads the text the system keeps for the window and
// sends nothing, so a hung window cannot stall the refresh.
std::wstring Win32TaskPlatform::WindowText(qv::WindowId hwnd) {
    wchar_t text[256];
    int length = ::InternalGetWindowText(ToHwnd(hwnd), text, 256);
    if (length <= 0) return std::wstring();
    // The limit of 255 keeps the copy inside the buffer even if the count ever reached its full
    // size.
    return std::wstring(text, std::min(length, 255));
}

// The path comes from QueryFullProcessImageNameW when CTaskList found it; otherwise it comes from
// the first module the process lists, which needs PROCESS_VM_READ as well.
std::wstring Win32TaskPlatform::ProcessImagePath(uint32_t processId) {
    wchar_t path[kPathChars] = {};
    if (g_pfnQueryFullProcessImageName) {
        kit::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
        if (!process) return std::wstring();
        DWORD size = kPathChars;
        // The return value is not checked: the buffer starts zeroed, so a failed call yields an
        // empty string through PathFromBuffer.
        g_pfnQueryFullProcessImageName(process.get(), 0, path, &size);
        return PathFromBuffer(path);
    }
    kit::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return std::wstring();
    // The first module a process lists is its executable.
    HMODULE module = nullptr;
    DWORD needed = 0;
    // A one-element array: only the first module is wanted, and a process with more modules still
    // fills that slot.
    if (!::K32EnumProcessModules(process.get(), &module, sizeof(module), &needed)) return std::wstring();
    ::K32GetModuleFileNameExW(process.get(), module, path, kPathChars);
    return PathFromBuffer(path);
}

std::wstring Win32TaskPlatform::FileDescription(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::wstring();
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::wstring();

    const WORD* translation = nullptr;
    UINT length = 0;
    // The first language and code page pair picks the string table. For example, the pair 0x0409,
    // 0x04B0 gives \StringFileInfo\040904b0\FileDescription. Fewer than 4 bytes do not hold even
    // one pair.
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                          reinterpret_cast<void**>(const_cast<WORD**>(&translation)), &length) ||
        length < 4 || !translation)
        return std::wstring();
    wchar_t subBlock[64];
    swprintf(subBlock, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translation[0], translation[1]);

    const wchar_t* text = nullptr;
    if (!::VerQueryValueW(block.data(), subBlock, reinterpret_cast<void**>(const_cast<wchar_t**>(&text)), &length) ||
        !text)
        return std::wstring();
    // A damaged resource may lack the terminating NUL: read no further than
    // the block reaches.
    const BYTE* end = block.data() + block.size();
    const BYTE* start = reinterpret_cast<const BYTE*>(text);
    // The text must start inside the block, and at most the wide characters left before the
    // block's end are read.
    if (start < block.data() || start >= end) return std::wstring();
    return std::wstring(text, wcsnlen(text, static_cast<size_t>(end - start) / sizeof(wchar_t)));
}

// Returns nothing for an empty path or a file whose attributes cannot be read. Otherwise the write
// time and the size are each joined into one 64-bit value from their high and low halves.
std::optional<qv::FileStamp> Win32TaskPlatform::FileStampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    qv::FileStamp stamp;
    stamp.lastWrite = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    stamp.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return stamp;
}

// An ordinal comparison that ignores case and takes both lengths explicitly, so it does not depend
// on the user's locale.
bool Win32TaskPlatform::EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::wstring Win32TaskPlatform::ResourceString(unsigned id) { return kit::ResString(id); }

// Three outcomes: sent, with an icon that may be zero; hung, on a timeout or a hung window; or
// neither, for any other failure such as a window that is gone.
qv::IconReply Win32TaskPlatform::SendGetIcon(qv::WindowId hwnd, qv::IconKind kind) {
    qv::IconReply reply;
    DWORD_PTR icon = 0;
    // An abort because the window is hung leaves the last error as it was;
    // clearing it first makes "0" mean exactly that.
    ::SetLastError(0);
    if (::SendMessageTimeoutW(ToHwnd(hwnd), WM_GETICON, static_cast<WPARAM>(kind), 0, SMTO_ABORTIFHUNG,
                              kIconTimeoutMs, &icon)) {
        reply.sent = true;
        reply.icon = static_cast<qv::IconId>(icon);
    } else {
        DWORD error = ::GetLastError();
        reply.hung = error == 0 || error == ERROR_TIMEOUT;
    }
    return reply;
}

qv::IconId Win32TaskPlatform::ClassIcon(qv::WindowId hwnd, bool small) {
    return static_cast<qv::IconId>(::GetClassLongPtrW(ToHwnd(hwnd), small ? GCLP_HICONSM : GCLP_HICON));
}

// An icon got with SHGFI_ICON belongs to the caller; a failed call gives nullopt rather than a
// null icon.
std::optional<qv::IconId> Win32TaskPlatform::ShellIcon(const std::wstring& path, bool small) {
    SHFILEINFOW info = {};
    UINT flags = SHGFI_ICON | (small ? SHGFI_SMALLICON : 0);
    if (!::SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), flags)) return std::nullopt;
    return ToIconId(info.hIcon);
}

// The large icon comes from LoadIconW and the small one from LoadImageW at the system small-icon
// size, both from the system's IDI_APPLICATION.
qv::IconId Win32TaskPlatform::DefaultIcon(bool small) {
    if (!small) return ToIconId(::LoadIconW(nullptr, IDI_APPLICATION));
    return ToIconId(static_cast<HICON>(::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON,
                                                    ::GetSystemMetrics(SM_CXSMICON),
                                                    ::GetSystemMetrics(SM_CYSMICON), 0)));
}

void Win32TaskPlatform::DestroyIcon(qv::IconId icon) { ::DestroyIcon(ToHicon(icon)); }

qv::WindowId Win32TaskPlatform::LastActivePopup(qv::WindowId hwnd) {
    return ToWindowId(::GetLastActivePopup(ToHwnd(hwnd)));
}

bool Win32TaskPlatform::IsWindow(qv::WindowId hwnd) { return ::IsWindow(ToHwnd(hwnd)); }

bool Win32TaskPlatform::IsWindowVisible(qv::WindowId hwnd) { return ::IsWindowVisible(ToHwnd(hwnd)); }

bool Win32TaskPlatform::IsIconic(qv::WindowId hwnd) { return ::IsIconic(ToHwnd(hwnd)); }

std::optional<qv::Rect> Win32TaskPlatform::NormalRect(qv::WindowId hwnd) { return kit::NormalRectOf(ToHwnd(hwnd)); }
