// How the stored options are read back from the registry: which values count,
// what a missing or unusable value gives, and which texts are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Registry value types (the platform's numbers).
constexpr uint32_t REGTYPE_SZ = 1;
constexpr uint32_t REGTYPE_EXPAND_SZ = 2;
constexpr uint32_t REGTYPE_BINARY = 3;
constexpr uint32_t REGTYPE_DWORD = 4;
constexpr uint32_t REGTYPE_QWORD = 11;

// "LangFile" is read into 260 UTF-16 characters; a longer value fails the
// query.
constexpr uint32_t LANGFILE_BUFFER_BYTES = 260 * 2;

// The outcome of one value query: whether it succeeded, the stored type and
// the byte count, and the bytes that were read (`size` of them).
struct RegValue {
    bool ok = false;
    uint32_t type = 0;
    uint32_t size = 0;
    const uint8_t* data = nullptr;
};

// A 32-bit option value. Only a REG_DWORD of exactly four bytes counts;
// another type, or a shorter or longer value, is missing.
std::optional<uint32_t> ReadDword(const RegValue& v);

// An option word as stored: the value, or `fallback` when missing, with
// only the bits of `storedMask` kept.
uint32_t DwordOption(const RegValue& v, uint32_t fallback, uint32_t storedMask);

// Whether "InstallDate" must be (re)written: anything but a REG_BINARY of
// one to eight bytes.
bool InstallDateNeedsWrite(const RegValue& v);

// A language name that may be joined to the language folder: not empty and
// nothing that could reach outside that folder (no separators, no drive or
// stream colon, no "..").
bool IsSafeLanguageName(std::wstring_view name);

// The name stored in "LangFile", or nothing when the value is unusable: it
// must be a REG_SZ or REG_EXPAND_SZ (taken literally) of at most 520 bytes,
// an even non-zero byte count ending in a NUL character, at least one
// character before it, and a safe name. The name is the text before the
// first NUL.
std::optional<std::wstring> LanguageNameFromRegistry(const RegValue& v);

// The autostart command: the quoted executable path, then " /startup".
std::wstring AutostartCommand(std::wstring_view exePath);

// The byte count a REG_SZ is written with: the characters and the closing
// NUL, two bytes each.
uint32_t StringValueBytes(std::size_t chars);

}  // namespace qv
