// The options against the real registry of the test prefix.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ModulePath.h"
#include "app/SwitchApp.h"
#include "kit/Handle.h"

namespace {

// The program's settings key under HKEY_CURRENT_USER; every test starts and ends with it deleted.
constexpr wchar_t kProgramKey[] = L"Software\\Pelmorand\\Quorvex\\3.0";
// The per-user autostart key, where the program's value is named "Quorvex".
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A registry value read back raw, as its type and bytes; exists is false when the key or the value
// is missing.
struct Stored {
    bool exists = false;
    DWORD type = 0;
    std::vector<BYTE> bytes;

    // Gives 0 unless exactly four bytes are stored, so a wrongly sized value reads as 0.
    DWORD AsDword() const {
        DWORD v = 0;
        if (bytes.size() == sizeof v) memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
    // Keeps every stored character, the terminating NUL included, which is why the tests compare
    // with an appended L'\0'.
    std::wstring AsString() const {
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }
};

// The raw bytes, as stored.
Stored Read(const wchar_t* keyPath, const wchar_t* name) {
    Stored s;
    kit::UniqueKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        key.release();
        return s;
    }
    DWORD size = 0;
    // The first query passes no buffer and returns only the type and the size.
    if (::RegQueryValueExW(key.get(), name, nullptr, &s.type, nullptr, &size) != ERROR_SUCCESS) return s;
    s.bytes.resize(size);
    s.exists = ::RegQueryValueExW(key.get(), name, nullptr, &s.type, s.bytes.data(), &size) == ERROR_SUCCESS;
    // The second query sets size to the bytes it actually wrote, and the vector is trimmed to
    // match.
    s.bytes.resize(size);
    return s;
}

// An ASSERT in a void helper ends only the helper; the calling test goes on.
void Write(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    kit::UniqueKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                                nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

void WriteDword(const wchar_t* name, DWORD value) { Write(name, REG_DWORD, &value, sizeof value); }

void WriteString(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    // The size counts the terminating NUL, as REG_SZ values normally store it.
    Write(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The current UTC time as a 64-bit FILETIME count of 100-nanosecond ticks, the same form that the
// InstallDate test compares with.
ULONGLONG NowUtc() {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    return (ULONGLONG{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

class Settings : public testing::Test {
protected:
    void SetUp() override {
        // As at start-up: COM first, so a language file can be read.
        ::CoInitialize(nullptr);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
        // A fresh prefix may lack the user's Run key; the program only opens it.
        kit::UniqueKey run;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_WRITE, nullptr, run.put(), nullptr);
        ::RegDeleteValueW(run.get(), L"Quorvex");
        // Values no read would produce, so a read that leaves a field alone shows.
        theApp.m_dwFlags = 0xDEADBEEF;
        theApp.m_dwHotkey1 = 0xDEADBEEF;
        theApp.m_dwHotkey2 = 0xDEADBEEF;
        theApp.m_strLangFile.clear();
        theApp.m_strNewLangFile.clear();
    }

    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
        // Wine starts what the Run key names when a session begins: leave nothing.
        kit::UniqueKey run;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_WRITE, run.put()) == ERROR_SUCCESS) {
            ::RegDeleteValueW(run.get(), L"Quorvex");
        } else {
            // The handle is released instead of closed when the open fails.
            run.release();
        }
        // Restores plain values, so that tests outside this fixture start from a default state.
        theApp.m_dwFlags = qv::FLAGS_DEFAULT;
        theApp.m_dwHotkey1 = 0;
        theApp.m_dwHotkey2 = 0;
    }

    // Requires a REG_DWORD of exactly four bytes; the trace names the value if a check fails.
    static void ExpectDword(const wchar_t* name, DWORD expected) {
        // The name is narrowed one character at a time, which holds for the ASCII value names used
        // here.
        SCOPED_TRACE(testing::Message() << "value " << std::string(name, name + wcslen(name)));
        const Stored s = Read(kProgramKey, name);
        ASSERT_TRUE(s.exists);
        EXPECT_EQ(s.type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(s.bytes.size(), 4u);
        EXPECT_EQ(s.AsDword(), expected);
    }
};

// Without the key, reading gives the default flags and no hotkeys, and the first load writes an
// install date.
TEST_F(Settings, FirstStartWithoutKey) {
    theApp.ReadSettings();
    EXPECT_EQ(theApp.m_dwFlags, qv::FLAGS_DEFAULT);
    EXPECT_EQ(theApp.m_dwHotkey1, 0u);
    EXPECT_EQ(theApp.m_dwHotkey2, 0u);

    const ULONGLONG before = NowUtc();
    EXPECT_TRUE(theApp.LoadInstallDateAndLanguage());
    const ULONGLONG after = NowUtc();
    const Stored date = Read(kProgramKey, L"InstallDate");
    ASSERT_TRUE(date.exists);
    EXPECT_EQ(date.type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(date.bytes.size(), 8u);
    ULONGLONG stored;
    memcpy(&stored, date.bytes.data(), 8);
    // GetSystemTime has millisecond resolution, so the date may sit just below `before`.
    EXPECT_GE(stored + 10000, before);
    EXPECT_LE(stored, after);

    ASSERT_TRUE(theApp.SaveSettings());
    ExpectDword(L"Flags", qv::FLAGS_DEFAULT);
    ExpectDword(L"HkCustom1", 0);
    ExpectDword(L"HkCustom2", 0);
    const Stored lang = Read(kProgramKey, L"LangFile");
    ASSERT_TRUE(lang.exists);
    EXPECT_EQ(lang.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(lang.bytes.size(), 2u);  // a lone NUL

    const Stored run = Read(kRunKey, L"Quorvex");
    ASSERT_TRUE(run.exists);
    EXPECT_EQ(run.type, static_cast<DWORD>(REG_SZ));
    // Saving with the default flags writes a Run value that quotes the executable's path and adds
    // /startup.
    const std::wstring expected = L"\"" + GetModuleFilePath() + L"\" /startup";
    EXPECT_EQ(run.AsString(), expected + L'\0');

    // Written once: a later start keeps the first date.
    EXPECT_TRUE(theApp.LoadInstallDateAndLanguage());
    // The date bytes are unchanged after the second load.
    EXPECT_EQ(Read(kProgramKey, L"InstallDate").bytes, date.bytes);
}

// Each value has the right name but the wrong type or size, and each one reads as its default and
// not as a partial value.
TEST_F(Settings, WrongTypedOrOversizedValuesGiveDefaultsAndSaveRepairs) {
    const ULONGLONG qword = 0x5;
    Write(L"Flags", REG_QWORD, &qword, sizeof qword);
    WriteString(L"HkCustom1", L"577");
    // REG_DWORD type but five bytes long; its first four bytes would make 0x241, yet the value is
    // rejected because of its size.
    const BYTE fiveBytes[5] = {0x41, 2, 0, 0, 0};
    Write(L"HkCustom2", REG_DWORD, fiveBytes, sizeof fiveBytes);

    theApp.ReadSettings();
    EXPECT_EQ(theApp.m_dwFlags, qv::FLAGS_DEFAULT);
    EXPECT_EQ(theApp.m_dwHotkey1, 0u);
    EXPECT_EQ(theApp.m_dwHotkey2, 0u);

    // Saving writes every value back as a proper four-byte REG_DWORD.
    ASSERT_TRUE(theApp.SaveSettings());
    ExpectDword(L"Flags", qv::FLAGS_DEFAULT);
    ExpectDword(L"HkCustom1", 0);
    ExpectDword(L"HkCustom2", 0);

    WriteString(L"Flags", L"1");
    // m_dwFlags is set to 0 first, so the default can only come from ReadSettings turning down the
    // string value.
    theApp.m_dwFlags = 0;
    theApp.ReadSettings();
    EXPECT_EQ(theApp.m_dwFlags, qv::FLAGS_DEFAULT);
}

TEST_F(Settings, RunTimeHotkeyBitsNeverStoredAndFlagsKeepBit31) {
    const DWORD flags = qv::FLAG_NO_HOTKEY_ERROR | (qv::FLAGS_DEFAULT & ~qv::FLAG_AUTOSTART);
    WriteDword(L"Flags", flags);
    WriteDword(L"HkCustom1", qv::HOTKEY_REGISTERED | 0x241);
    // 0xABCD0112 reads back as 0x112: everything above the low 12 bits is dropped, just as the
    // registered bit is dropped from 0x241.
    WriteDword(L"HkCustom2", 0xABCD0112);

    theApp.ReadSettings();
    EXPECT_EQ(theApp.m_dwFlags, flags);
    EXPECT_EQ(theApp.m_dwHotkey1, 0x241u);
    EXPECT_EQ(theApp.m_dwHotkey2, 0x112u);

    // The run-time bits are set again before saving, to show that the write also leaves them out.
    theApp.m_dwHotkey1 |= qv::HOTKEY_REGISTERED;
    theApp.m_dwHotkey2 |= qv::HOTKEY_FAILED;
    ASSERT_TRUE(theApp.SaveSettings());
    // Flags is stored and read back whole, with no bit removed.
    ExpectDword(L"Flags", flags);
    ExpectDword(L"HkCustom1", 0x241);
    ExpectDword(L"HkCustom2", 0x112);
}

// The Run value is added when autostart is set and deleted when it is cleared.
TEST_F(Settings, AutostartValueFollowsTheFlag) {
    theApp.ReadSettings();
    ASSERT_TRUE(theApp.SaveSettings());
    EXPECT_TRUE(Read(kRunKey, L"Quorvex").exists);

    theApp.m_dwFlags &= ~qv::FLAG_AUTOSTART;
    ASSERT_TRUE(theApp.SaveSettings());
    EXPECT_FALSE(Read(kRunKey, L"Quorvex").exists);
    // Saving again with the value already gone is no failure.
    ASSERT_TRUE(theApp.SaveSettings());
    EXPECT_FALSE(Read(kRunKey, L"Quorvex").exists);
}

TEST_F(Settings, InstallDateKeptOnlyAsBinary) {
    // A valid eight-byte binary date is kept exactly as it is.
    const BYTE fixed[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Write(L"InstallDate", REG_BINARY, fixed, sizeof fixed);
    EXPECT_TRUE(theApp.LoadInstallDateAndLanguage());
    EXPECT_EQ(Read(kProgramKey, L"InstallDate").bytes, std::vector<BYTE>(fixed, fixed + 8));

    const BYTE twelve[12] = {};
    struct Case {
        const char* name;
        DWORD type;
        const BYTE* data;
        DWORD size;
    } cases[] = {
        {"dword", REG_DWORD, fixed, 4},
        {"binary too long", REG_BINARY, twelve, sizeof twelve},
        {"binary empty", REG_BINARY, nullptr, 0},
    };
    // A DWORD, a twelve-byte binary and an empty binary are each replaced by a new eight-byte
    // binary date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(L"InstallDate", c.type, c.data, c.size);
        EXPECT_TRUE(theApp.LoadInstallDateAndLanguage());
        const Stored date = Read(kProgramKey, L"InstallDate");
        EXPECT_EQ(date.type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(date.bytes.size(), 8u);
    }
}

// "LastUpdate" is read into eight bytes whatever its type; a value that does
// not fit is not read at all, so the daily test starts a check.
TEST_F(Settings, LastUpdateReadsEightBytesOfAnyTypeAndZeroWhenItDoesNotFit) {
    EXPECT_EQ(theApp.ReadLastUpdate(), 0) << "without the key";
    // Read in little-endian order, these bytes make 0x019DB1DED53E8000.
    const BYTE time[8] = {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01};
    const BYTE sixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // 34 12 fills only the two low bytes, giving 0x1234.
    const BYTE two[2] = {0x34, 0x12};
    struct Case {
        const char* name;
        DWORD type;
        const BYTE* data;
        DWORD size;
        int64_t expected;
    } cases[] = {
        {"binary", REG_BINARY, time, sizeof time, 0x019DB1DED53E8000},
        {"qword", REG_QWORD, time, sizeof time, 0x019DB1DED53E8000},
        {"two bytes", REG_BINARY, two, sizeof two, 0x1234},
        {"sixteen bytes", REG_BINARY, sixteen, sizeof sixteen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(L"LastUpdate", c.type, c.data, c.size);
        EXPECT_EQ(theApp.ReadLastUpdate(), c.expected);
    }
}

TEST_F(Settings, LanguageNameIsValidatedBeforeAnyLoad) {
    // A name that passes is tried; no such file exists, so the load fails.
    WriteString(L"LangFile", L"Deutsch");
    // The name passes the check, but with no such file the load returns false.
    EXPECT_FALSE(theApp.LoadInstallDateAndLanguage());

    // Rejected names load nothing and report nothing.
    for (const std::wstring& name : {std::wstring(L"..\\..\\evil"), std::wstring(L"sub/Deutsch"),
                                     std::wstring(L"C:Deutsch"), std::wstring(300, L'a'), std::wstring()}) {
        SCOPED_TRACE(testing::Message() << "length " << name.size());
        WriteString(L"LangFile", name);
        EXPECT_TRUE(theApp.LoadInstallDateAndLanguage());
    }
    // A LangFile that is not a string is ignored in the same way.
    WriteDword(L"LangFile", 0x41);
    EXPECT_TRUE(theApp.LoadInstallDateAndLanguage());
}

TEST_F(Settings, LanguageNameIsSavedAsString) {
    theApp.m_strLangFile = L"Deutsch";
    ASSERT_TRUE(theApp.SaveSettings());
    const Stored lang = Read(kProgramKey, L"LangFile");
    EXPECT_EQ(lang.type, static_cast<DWORD>(REG_SZ));
    // The name is saved as REG_SZ with its terminating NUL.
    EXPECT_EQ(lang.AsString(), std::wstring(L"Deutsch") + L'\0');
    theApp.m_strLangFile.clear();
}

TEST(ModulePath, PathAndDirectoryOfThisExecutable) {
    wchar_t buffer[MAX_PATH * 4];
    // The buffer holds four times MAX_PATH, so longer paths are compared whole.
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    ASSERT_GT(n, 0u);
    const std::wstring path = GetModuleFilePath();
    EXPECT_EQ(path, std::wstring(buffer, n));

    const std::wstring dir = GetModuleDirectory();
    ASSERT_FALSE(dir.empty());
    // The directory ends with a backslash, is a prefix of the path, and the rest of the path holds
    // no further backslash, so only the file name remains.
    EXPECT_EQ(dir.back(), L'\\');
    EXPECT_EQ(path.compare(0, dir.size(), dir), 0);
    EXPECT_EQ(path.find(L'\\', dir.size()), std::wstring::npos);
}

}  // namespace
