// Where the running executable lives.
#pragma once

#include <string>

// The executable's full path.
std::wstring GetModuleFilePath();

// The executable's folder with its trailing backslash; empty for a path
// without one.
std::wstring GetModuleDirectory();
