// The visual-style calls, reached through uxtheme.dll loaded on first use
// rather than imported: importing it would switch the whole process to
// themed controls from its start. Without the library they fail with
// E_NOTIMPL and the controls keep their plain look.
#pragma once

#include <windows.h>

namespace kit {

// EnableThemeDialogTexture: the dialog's background follows the visual style.
HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags);
// SetWindowTheme: a control drawn with another application's style ("Explorer").
HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList);

}  // namespace kit
