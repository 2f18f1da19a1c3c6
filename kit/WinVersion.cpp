/*
 * Reads the major and minor version once from ntdll's RtlGetVersion and compares every request
 * with that stored pair.
 */
#include "kit/WinVersion.h"

#include <utility>

namespace kit {

namespace {

std::pair<DWORD, DWORD> ReadVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFn>(::GetProcAddress(ntdll, "RtlGetVersion")) : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // Failure gives 0.0, so any check with a nonzero major returns false.
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) return {0, 0};
    return {info.dwMajorVersion, info.dwMinorVersion};
}

}  // namespace

bool IsWindowsVersionOrLater(DWORD major, DWORD minor) {
    static const std::pair<DWORD, DWORD> version = ReadVersion();
    // On 6.3, asking for 6.2 is true through the minor number; asking for 10.0 is false through
    // the major.
    return version.first > major || (version.first == major && version.second >= minor);
}

}  // namespace kit
