#include "kit/ModulePath.h"

#include <windows.h>

#include <algorithm>

std::wstring GetModuleFilePath() {
    // 1,024 characters hold any ordinary path. A longer one (long-path
    // installs) would come back cut off without a closing NUL, and a cut path
    // in the autostart entry starts nothing, so the buffer grows instead.
    std::wstring path(1024, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size() || path.size() >= 32768) {
            path.resize(std::min<size_t>(n, path.size()));
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t nul = path.find(L'\0');
    if (nul != std::wstring::npos) path.resize(nul);
    return path;
}

std::wstring GetModuleDirectory() {
    std::wstring path = GetModuleFilePath();
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    path.resize(slash + 1);
    return path;
}
