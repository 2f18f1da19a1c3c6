// The options word, the hotkeys, the language name and the autostart entry in
// the current user's registry.
#include "app/SwitchApp.h"

#include <algorithm>

#include "kit/ModulePath.h"
#include "core/SettingsRules.h"
#include "core/UpdateSchedule.h"
#include "kit/Handle.h"
#include "kit/Registry.h"

namespace {

// Core decodes registry values against its own copies of the type numbers, so they must equal the
// system's for the checks in qv::DwordOption and the other readers to match.
static_assert(qv::REGTYPE_SZ == REG_SZ && qv::REGTYPE_EXPAND_SZ == REG_EXPAND_SZ &&
              qv::REGTYPE_BINARY == REG_BINARY && qv::REGTYPE_DWORD == REG_DWORD &&
              qv::REGTYPE_QWORD == REG_QWORD);

constexpr const wchar_t* kProgramKey = qv::PROGRAM_KEY;
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Quorvex";
constexpr wchar_t kInstallDate[] = L"InstallDate";
constexpr wchar_t kLangFile[] = L"LangFile";
constexpr const wchar_t* kLastUpdate = qv::VALUE_LAST_UPDATE;

// The 32-bit options, in the order they are written.
struct DwordSetting {
    const wchar_t* name;
    // A pointer to member, so the same table drives both ReadSettings and SaveSettings over
    // theApp's fields.
    DWORD CSwitchApp::*field;
    uint32_t fallback;
    // Bits kept when the value is written, and also passed to DwordOption on reading; Flags keeps
    // all 32 bits.
    uint32_t storedMask;
};

constexpr DwordSetting kDwordSettings[] = {
    {L"Flags", &CSwitchApp::m_dwFlags, qv::FLAGS_DEFAULT, 0xFFFFFFFF},
    {L"HkCustom1", &CSwitchApp::m_dwHotkey1, 0, qv::HOTKEY_STORED_MASK},
    {L"HkCustom2", &CSwitchApp::m_dwHotkey2, 0, qv::HOTKEY_STORED_MASK},
};

// One query into a buffer of `capacity` bytes. A value that does not fit
// fails (ERROR_MORE_DATA), and the size handed on never exceeds what the
// buffer holds.
qv::RegValue QueryValue(HKEY key, const wchar_t* name, BYTE* buffer, DWORD capacity) {
    // A program key that could not be opened gives a default-built RegValue instead of a query.
    if (!key) return {};
    DWORD type = 0;
    DWORD size = capacity;
    const bool ok = ::RegQueryValueExW(key, name, nullptr, &type, buffer, &size) == ERROR_SUCCESS;
    // On ERROR_MORE_DATA the system puts the needed size in size, which may exceed the buffer: a
    // 12-byte value queried into 4 bytes reports 12, clamped here to 4, with ok false.
    return {ok, type, std::min(size, capacity), buffer};
}

void SetString(HKEY key, const wchar_t* name, const std::wstring& text) {
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     qv::StringValueBytes(text.size()));
}

}  // namespace

void CSwitchApp::ReadSettings() {
    const kit::UniqueKey key = kit::OpenUserKey(kProgramKey, KEY_READ);
    for (const DwordSetting& s : kDwordSettings) {
        // Zeroed and sized for one REG_DWORD; a longer stored value fails the query rather than
        // overrunning.
        BYTE data[4] = {};
        this->*s.field = qv::DwordOption(QueryValue(key.get(), s.name, data, sizeof data), s.fallback,
                                         s.storedMask);
    }
}

BOOL CSwitchApp::LoadInstallDateAndLanguage() {
    const FILETIME now = kit::NowUtc();
    // True by default: when the program key cannot be opened, as before the first save, the
    // install date is written.
    bool writeDate = true;
    std::optional<std::wstring> language;
    if (const kit::UniqueKey key = kit::OpenUserKey(kProgramKey, KEY_READ)) {
        // Eight bytes, the size of the FILETIME written below.
        BYTE date[8];
        writeDate = qv::InstallDateNeedsWrite(QueryValue(key.get(), kInstallDate, date, sizeof date));
        BYTE name[qv::LANGFILE_BUFFER_BYTES];
        language = qv::LanguageNameFromRegistry(QueryValue(key.get(), kLangFile, name, sizeof name));
    }

    BOOL result = TRUE;
    // Without the key, language stays empty, no language is loaded and the result stays TRUE.
    if (language) result = LoadLanguageFile(language->c_str());

    if (writeDate) {
        // Created rather than opened, so the first run can make the program key to hold the date.
        if (const kit::UniqueKey key = kit::CreateProgramKey()) {
            ::RegSetValueExW(key.get(), kInstallDate, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&now),
                             sizeof now);
        }
    }
    return result;
}

BOOL CSwitchApp::SaveSettings() {
    // The Run key belongs to the system: it is opened, never created.
    if (const kit::UniqueKey run = kit::OpenUserKey(kRunKey, KEY_WRITE)) {
        if (m_dwFlags & qv::FLAG_AUTOSTART) {
            // Rebuilt from this executable's path on every save, so the entry follows the program
            // if it moves.
            SetString(run.get(), kRunValue, qv::AutostartCommand(GetModuleFilePath()));
        } else {
            ::RegDeleteValueW(run.get(), kRunValue);
        }
    }

    const kit::UniqueKey key = kit::CreateProgramKey();
    // The Run entry has already been updated when this returns FALSE.
    if (!key) return FALSE;
    for (const DwordSetting& s : kDwordSettings) {
        // Masking on write matches what the read side keeps, so a value read back equals the one
        // saved.
        const DWORD value = this->*s.field & s.storedMask;
        ::RegSetValueExW(key.get(), s.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // The language actually loaded, not the requested one; empty after the built-in texts were
    // installed.
    SetString(key.get(), kLangFile, m_strLangFile);
    return TRUE;
}

int64_t CSwitchApp::ReadLastUpdate() const {
    const kit::UniqueKey key = kit::OpenUserKey(kProgramKey, KEY_READ);
    BYTE data[8] = {};
    // With no key or no value LastUpdateTime receives a failed read, which the header says yields
    // 0.
    return qv::LastUpdateTime(QueryValue(key.get(), kLastUpdate, data, sizeof data));
}
