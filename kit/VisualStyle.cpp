/*
 * Looks up each uxtheme export by name on every call, through one module handle loaded the first
 * time, and forwards the arguments; a missing library or export gives E_NOTIMPL.
 */
#include "kit/VisualStyle.h"

namespace kit {
namespace {

using EnableThemeDialogTextureFn = HRESULT(WINAPI*)(HWND, DWORD);
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

// Loaded once and kept for the life of the process.
FARPROC UxThemeProc(const char* name) {
    // Static local: LoadLibraryW runs once even when it fails, so a missing library is not tried
    // again.
    static HMODULE module = ::LoadLibraryW(L"uxtheme.dll");
    return module ? ::GetProcAddress(module, name) : nullptr;
}

}  // namespace

HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags) {
    auto fn = reinterpret_cast<EnableThemeDialogTextureFn>(UxThemeProc("EnableThemeDialogTexture"));
    return fn ? fn(hwnd, flags) : E_NOTIMPL;
}

HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList) {
    auto fn = reinterpret_cast<SetWindowThemeFn>(UxThemeProc("SetWindowTheme"));
    return fn ? fn(hwnd, subAppName, subIdList) : E_NOTIMPL;
}

}  // namespace kit
