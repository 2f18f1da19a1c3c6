// The registry of the test prefix as the program sees it: its own key and the
// autostart value. Tests write values of any type and size and read back what
// the program stored.
#pragma once

#include <windows.h>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

constexpr wchar_t kProgramKey[] = L"Software\\Pelmorand\\Quorvex\\3.0";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValueName[] = L"Quorvex";

struct RegValue {
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;

    // The data as a DWORD when it is exactly a 4-byte REG_DWORD.
    std::optional<uint32_t> Dword() const;
    // The data as a REG_SZ string with its closing NUL, else nothing.
    std::optional<std::wstring> String() const;
};

bool operator==(const RegValue& a, const RegValue& b);
inline bool operator!=(const RegValue& a, const RegValue& b) { return !(a == b); }
// For test failure messages: the type and the bytes in hex.
void PrintTo(const RegValue& v, std::ostream* os);

// Values under HKEY_CURRENT_USER\<key>.
std::optional<RegValue> ReadValue(const wchar_t* key, const wchar_t* name);
bool WriteValue(const wchar_t* key, const wchar_t* name, DWORD type, const std::vector<uint8_t>& data);
bool DeleteValue(const wchar_t* key, const wchar_t* name);
// Removes the key with everything below it; a missing key is no error.
bool DeleteTree(const wchar_t* key);
// The names of the values under the key, empty when it does not exist.
std::vector<std::wstring> ValueNames(const wchar_t* key);

// Shorthands for the program's own key.
std::optional<RegValue> ReadSetting(const wchar_t* name);
bool WriteSetting(const wchar_t* name, DWORD type, const std::vector<uint8_t>& data);
bool WriteDwordSetting(const wchar_t* name, uint32_t value);

// Raw bytes of a value: little-endian integers and UTF-16 text with its NUL.
std::vector<uint8_t> DwordBytes(uint32_t value);
std::vector<uint8_t> QwordBytes(uint64_t value);
std::vector<uint8_t> StringBytes(const std::wstring& text);

// A FILETIME as the 64-bit count it stands for.
uint64_t FileTimeNow();

}  // namespace e2e
