/*
 * Reads raw registry query results byte by byte: little-endian DWORDs and UTF-16LE strings checked
 * for their size, closing NUL and a name that cannot leave its folder. Also builds the autostart
 * text and the byte count a string is written with.
 */
#include "core/SettingsRules.h"

namespace qv {
namespace {

uint16_t Utf16At(const uint8_t* data, uint32_t index) {
    // Little-endian: bytes 0x41 0x00 give 0x0041; callers keep index below size / 2.
    return static_cast<uint16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}

}  // namespace

std::optional<uint32_t> ReadDword(const RegValue& v) {
    // Bytes 01 00 00 00 give 1.
    if (!v.ok || v.type != REGTYPE_DWORD || v.size != 4 || !v.data) return std::nullopt;
    return uint32_t{v.data[0]} | uint32_t{v.data[1]} << 8 | uint32_t{v.data[2]} << 16 |
           uint32_t{v.data[3]} << 24;
}

uint32_t DwordOption(const RegValue& v, uint32_t fallback, uint32_t storedMask) {
    return ReadDword(v).value_or(fallback) & storedMask;
}

bool InstallDateNeedsWrite(const RegValue& v) {
    return !v.ok || v.type != REGTYPE_BINARY || v.size == 0 || v.size > 8;
}

bool IsSafeLanguageName(std::wstring_view name) {
    if (name.empty()) return false;
    if (name.find_first_of(L"\\/:") != std::wstring_view::npos) return false;
    return name.find(L"..") == std::wstring_view::npos;
}

std::optional<std::wstring> LanguageNameFromRegistry(const RegValue& v) {
    if (!v.ok || !v.data) return std::nullopt;
    if (v.type != REGTYPE_SZ && v.type != REGTYPE_EXPAND_SZ) return std::nullopt;
    if (v.size == 0 || v.size > LANGFILE_BUFFER_BYTES || v.size % 2 != 0) return std::nullopt;
    const uint32_t chars = v.size / 2;
    // The last unit must be NUL and the first must not: 4 bytes "A" NUL gives chars = 2 and the
    // name "A".
    if (chars < 2 || Utf16At(v.data, chars - 1) != 0 || Utf16At(v.data, 0) == 0) {
        return std::nullopt;
    }
    std::wstring name;
    for (uint32_t i = 0; i < chars; ++i) {
        const uint16_t c = Utf16At(v.data, i);
        // An inner NUL ends the name; whatever follows it is ignored.
        if (c == 0) break;
        name.push_back(static_cast<wchar_t>(c));
    }
    if (!IsSafeLanguageName(name)) return std::nullopt;
    return name;
}

std::wstring AutostartCommand(std::wstring_view exePath) {
    std::wstring command;
    command.reserve(exePath.size() + 12);
    command += L'"';
    command += exePath;
    command += L"\" /startup";
    return command;
}

// Example: 5 characters give (5 + 1) * 2 = 12 bytes.
uint32_t StringValueBytes(std::size_t chars) { return static_cast<uint32_t>((chars + 1) * 2); }

}  // namespace qv
