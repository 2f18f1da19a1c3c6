#pragma once

#include <windows.h>
#include <string>

namespace kit {

// The application title: string 57344 of the executable, never translated.
std::wstring AppTitle();
// A message box with the application title as its caption.
int AppMessageBox(const std::wstring& text, UINT type, HWND owner = nullptr);

}  // namespace kit
