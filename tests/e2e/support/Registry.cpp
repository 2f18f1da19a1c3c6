/*
 * Test helpers for values under HKEY_CURRENT_USER, each call opening its own key handle, which
 * kit::UniqueKey closes on return. Values travel as RegValue, a type code plus raw bytes, compared
 * byte for byte and printed in hex when an expectation fails. The byte builders at the end produce
 * data for WriteValue, and the Setting shorthands send every call to kProgramKey.
 */
#include "tests/e2e/support/Registry.h"

#include <cstring>
#include <iomanip>
#include <ostream>

#include "kit/Handle.h"

namespace e2e {

namespace {

// On any status other than ERROR_SUCCESS the handle is released, and callers treat the resulting
// handle as absent.
kit::UniqueKey Open(const wchar_t* key, REGSAM access) {
    kit::UniqueKey h;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, access, h.put()) != ERROR_SUCCESS) h.release();
    return h;
}

// Creates the key and any missing parents, or opens it when it already exists; full access is
// asked for because the same handle then writes.
kit::UniqueKey Create(const wchar_t* key) {
    kit::UniqueKey h;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          h.put(), nullptr) != ERROR_SUCCESS) {
        h.release();
    }
    return h;
}

template <typename T>
std::vector<uint8_t> Bytes(T value) {
    // Copies the in-memory bytes, so on little-endian Windows DwordBytes(1) yields 01 00 00 00.
    std::vector<uint8_t> out(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

}  // namespace

std::optional<uint32_t> RegValue::Dword() const {
    if (type != REG_DWORD || data.size() != 4) return std::nullopt;
    uint32_t v;
    std::memcpy(&v, data.data(), 4);
    return v;
}

std::optional<std::wstring> RegValue::String() const {
    // Needs whole UTF-16 units ending in a NUL: L"ab" stored as 6 bytes becomes three characters,
    // the last NUL is dropped, giving "ab"; an odd size or a missing NUL gives nothing.
    if (type != REG_SZ || data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    std::wstring text(data.size() / 2, L'\0');
    std::memcpy(text.data(), data.data(), data.size());
    if (text.back() != L'\0') return std::nullopt;
    text.pop_back();
    return text;
}

bool operator==(const RegValue& a, const RegValue& b) { return a.type == b.type && a.data == b.data; }

void PrintTo(const RegValue& v, std::ostream* os) {
    *os << "type " << v.type << ", " << v.data.size() << " bytes:" << std::hex << std::setfill('0');
    for (uint8_t b : v.data) *os << ' ' << std::setw(2) << static_cast<int>(b);
    *os << std::dec;
}

std::optional<RegValue> ReadValue(const wchar_t* key, const wchar_t* name) {
    const kit::UniqueKey h = Open(key, KEY_READ);
    if (!h) return std::nullopt;
    RegValue v;
    DWORD size = 0;
    // The first call, with no buffer, only reports the size; the second fills the buffer and
    // reports the bytes actually written, so the vector is trimmed to that.
    if (::RegQueryValueExW(h.get(), name, nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    v.data.resize(size);
    if (::RegQueryValueExW(h.get(), name, nullptr, &v.type, v.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    v.data.resize(size);
    return v;
}

bool WriteValue(const wchar_t* key, const wchar_t* name, DWORD type, const std::vector<uint8_t>& data) {
    const kit::UniqueKey h = Create(key);
    if (!h) return false;
    // For a string without its closing NUL the system stores one more
    // character when the memory after the data happens to hold a NUL. A
    // non-zero guard keeps the value to exactly these bytes.
    std::vector<uint8_t> guarded(data);
    guarded.insert(guarded.end(), {0xFF, 0xFF});
    return ::RegSetValueExW(h.get(), name, 0, type, guarded.data(), static_cast<DWORD>(data.size())) ==
           ERROR_SUCCESS;
}

bool DeleteValue(const wchar_t* key, const wchar_t* name) {
    const kit::UniqueKey h = Open(key, KEY_SET_VALUE);
    // A missing key means the value is already gone, so it counts as success, as
    // ERROR_FILE_NOT_FOUND does for a missing value.
    if (!h) return true;
    const LSTATUS r = ::RegDeleteValueW(h.get(), name);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

bool DeleteTree(const wchar_t* key) {
    const LSTATUS r = ::RegDeleteTreeW(HKEY_CURRENT_USER, key);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

std::vector<std::wstring> ValueNames(const wchar_t* key) {
    std::vector<std::wstring> names;
    const kit::UniqueKey h = Open(key, KEY_READ);
    if (!h) return names;
    for (DWORD i = 0;; ++i) {
        // 16384 characters covers the longest value name the registry allows; len goes in as the
        // capacity and comes back as the name's length without its NUL.
        wchar_t name[16384];
        DWORD len = static_cast<DWORD>(std::size(name));
        // Stops at the first failure, normally ERROR_NO_MORE_ITEMS after the last index.
        if (::RegEnumValueW(h.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, len);
    }
    return names;
}

std::optional<RegValue> ReadSetting(const wchar_t* name) { return ReadValue(kProgramKey, name); }

bool WriteSetting(const wchar_t* name, DWORD type, const std::vector<uint8_t>& data) {
    return WriteValue(kProgramKey, name, type, data);
}

bool WriteDwordSetting(const wchar_t* name, uint32_t value) { return WriteSetting(name, REG_DWORD, DwordBytes(value)); }

std::vector<uint8_t> DwordBytes(uint32_t value) { return Bytes(value); }
std::vector<uint8_t> QwordBytes(uint64_t value) { return Bytes(value); }

std::vector<uint8_t> StringBytes(const std::wstring& text) {
    // Zero-filled and one character longer than the text, so the last two bytes are the closing
    // NUL: L"ab" gives six bytes, the last two zero.
    std::vector<uint8_t> out((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(out.data(), text.c_str(), text.size() * sizeof(wchar_t));
    return out;
}

uint64_t FileTimeNow() {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    // Joins the two 32-bit halves into the count of 100-nanosecond intervals since 1601 that a
    // FILETIME holds.
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace e2e
