// Texts that are never translated: no language file replaces them.
#pragma once

namespace qv {

// The switcher window's title: a second start finds the running copy by it.
constexpr wchar_t SWITCHER_TITLE[] = L"Quorvex - [Guid(\"3F1C9A52-7B40-4E8D-A6C1-5D2E90B7F438\")]";
constexpr wchar_t TEXT_NEEDS_WINDOWS_7[] = L"This program requires features present in Windows 7 and above.";
constexpr wchar_t TEXT_GROUP_CAPTION[] = L"Current Desktop";
constexpr wchar_t TEXT_TRAY_TOOLTIP[] = L"Quorvex";
constexpr wchar_t TEXT_DEFAULT_LANGUAGE[] = L"English (default)";

}  // namespace qv
