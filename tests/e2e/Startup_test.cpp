// Start-up and shut-down of the real Quorvex.exe: the single running copy,
// what a second start forwards to it, and the options it keeps in the
// registry, including values it must not trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/Options.h"
#include "tests/e2e/support/ProcessFreeze.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// One second in FILETIME units (100 ns).
constexpr uint64_t kFileTimeSecond = 10'000'000;

const std::optional<DWORD> kExitedCleanly{0};

// The welcome balloon, once shown, clears its bit and saves: whether the bit
// is still set depends on the balloon, not on how the value was read.
std::optional<RegValue> ReadFlagsIgnoringWelcome() {
    std::optional<RegValue> v = ReadSetting(L"Flags");
    if (v && v->Dword()) v->data = DwordBytes(*v->Dword() | qv::FLAG_SHOW_WELCOME);
    return v;
}

// Options without the welcome balloon, which would save on its own during
// the run.
constexpr uint32_t kQuietDefaults = qv::FLAGS_DEFAULT & ~qv::FLAG_SHOW_WELCOME;

// Each test starts as on a machine where the program never ran, and leaves
// it so.
class StartupTest : public testing::Test {
protected:
    void SetUp() override {
        EndStrayCopies();
        ASSERT_TRUE(DeleteTree(kProgramKey));
        ASSERT_TRUE(DeleteValue(kRunKey, kRunValueName));
    }

    void TearDown() override {
        first.End();
        DeleteTree(kProgramKey);
        DeleteValue(kRunKey, kRunValueName);
    }

    // Starts the copy every test talks to and waits for its hidden window.
    void StartFirst() {
        ASSERT_TRUE(first.Start()) << first.StartFailure();
        ASSERT_TRUE(first.WaitForSwitcher()) << "no switcher window appeared; exit code "
                                             << first.ExitCode().value_or(STILL_ACTIVE);
    }

    // Ends the first copy the way a user does, with a second start, and
    // checks that both ended cleanly.
    void ExitFirst() {
        EXPECT_EQ(RunToEnd(L"/exit"), kExitedCleanly);
        ASSERT_TRUE(first.WaitForExit()) << "the running copy did not end on /exit";
        EXPECT_EQ(first.ExitCode(), kExitedCleanly);
    }

    QuorvexProcess first;
};

TEST_F(StartupTest, FirstStartLeavesAHiddenSwitcherAndRecordsTheInstallDate) {
    const uint64_t before = FileTimeNow();
    ASSERT_NO_FATAL_FAILURE(StartFirst());
    const uint64_t after = FileTimeNow();

    SwitcherWindow switcher(first.Switcher());
    // The dialog's modal loop shows it once it is idle; the program refuses.
    EXPECT_TRUE(HoldsFor([&] { return !switcher.Visible(); }));

    const std::optional<RegValue> date = ReadSetting(L"InstallDate");
    ASSERT_TRUE(date) << "InstallDate was not written at start-up";
    EXPECT_EQ(date->type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(date->data.size(), 8u);
    uint64_t stamp = 0;
    std::memcpy(&stamp, date->data.data(), sizeof stamp);
    EXPECT_GE(stamp, before - kFileTimeSecond);
    EXPECT_LE(stamp, after + kFileTimeSecond);
}

TEST_F(StartupTest, ExitFromASecondStartEndsTheFirstWhichSavesItsOptions) {
    ASSERT_NO_FATAL_FAILURE(StartFirst());
    ASSERT_NO_FATAL_FAILURE(ExitFirst());

    EXPECT_EQ(ReadFlagsIgnoringWelcome(), RegValue({REG_DWORD, DwordBytes(qv::FLAGS_DEFAULT)}));
    EXPECT_EQ(ReadSetting(L"HkCustom1"), RegValue({REG_DWORD, DwordBytes(0)}));
    EXPECT_EQ(ReadSetting(L"HkCustom2"), RegValue({REG_DWORD, DwordBytes(0)}));
    // The built-in texts are stored as the empty name: a lone NUL.
    EXPECT_EQ(ReadSetting(L"LangFile"), RegValue({REG_SZ, StringBytes(L"")}));
    // Autostart is part of the default options.
    EXPECT_EQ(ReadValue(kRunKey, kRunValueName),
              RegValue({REG_SZ, StringBytes(L"\"" + QuorvexProcess::ExePath() + L"\" /startup")}));
}

TEST_F(StartupTest, ExitWithoutARunningCopyEndsAtOnceAndTouchesNothing) {
    EXPECT_EQ(RunToEnd(L"/exit"), kExitedCleanly);
    EXPECT_TRUE(AllSwitchers().empty());
    EXPECT_TRUE(ValueNames(kProgramKey).empty());
    EXPECT_FALSE(ReadValue(kRunKey, kRunValueName));
}

TEST_F(StartupTest, StartupWordForwardsNothingWhileAPlainSecondStartShowsTheSwitcher) {
    // A task of our own, so that a forwarded show would have something to show.
    TestWindows windows({L"Quorvex e2e startup task"});
    ASSERT_TRUE(windows.Ready());
    ASSERT_TRUE(WriteDwordSetting(L"Flags", kQuietDefaults));
    ASSERT_NO_FATAL_FAILURE(StartFirst());
    SwitcherWindow switcher(first.Switcher());
    const std::vector<std::wstring> namesBefore = ValueNames(kProgramKey);
    const std::optional<RegValue> dateBefore = ReadSetting(L"InstallDate");

    EXPECT_EQ(RunToEnd(L"/startup"), kExitedCleanly);
    // Forwarded, the word would show the switcher; the autostart copy also
    // must not have run far enough to save anything.
    EXPECT_TRUE(HoldsFor([&] { return first.IsRunning() && !switcher.Visible(); }));
    EXPECT_EQ(ValueNames(kProgramKey), namesBefore);
    EXPECT_EQ(ReadSetting(L"InstallDate"), dateBefore);
    EXPECT_FALSE(ReadValue(kRunKey, kRunValueName));

    EXPECT_EQ(RunToEnd(L""), kExitedCleanly);
    EXPECT_TRUE(switcher.WaitVisible()) << "a second start without options must show the running copy's switcher";
    EXPECT_TRUE(first.IsRunning());
}

// The running copy is frozen, so it cannot answer: a posted forward ends at
// once, a sent one (/wait) waits for the answer that comes when it thaws.
TEST_F(StartupTest, WaitWordWaitsForTheRunningCopysAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartFirst());
    ProcessFreeze freeze(first.Pid());
    ASSERT_TRUE(freeze.Frozen());

    EXPECT_EQ(RunToEnd(L"/escape"), kExitedCleanly) << "a posted forward must not wait";

    QuorvexProcess waiting;
    ASSERT_TRUE(waiting.Start(L"/wait /escape")) << waiting.StartFailure();
    EXPECT_FALSE(waiting.WaitForExit(3s)) << "a /wait start ended while the running copy could not answer";
    freeze.Thaw();
    // Well before the 5 s time-out of the send.
    EXPECT_TRUE(waiting.WaitForExit(1500ms)) << "the /wait start did not end once the running copy answered";
    EXPECT_EQ(waiting.ExitCode(), kExitedCleanly);
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(StartupTest, NoCheckRunStartsASecondFullCopy) {
    ASSERT_NO_FATAL_FAILURE(StartFirst());
    QuorvexProcess second;
    ASSERT_TRUE(second.Start(L"/nocheckrun")) << second.StartFailure();
    ASSERT_TRUE(second.WaitForSwitcher()) << "the /nocheckrun copy ended instead of running";
    EXPECT_NE(second.Switcher(), first.Switcher());
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(AllSwitchers().size(), 2u);
    EXPECT_TRUE(second.End());
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(StartupTest, StoredOptionsAreReadBackAndAutostartOffRemovesTheRunValue) {
    const uint32_t flags = (kQuietDefaults & ~qv::FLAG_AUTOSTART) | qv::FLAG_COMPACT_MODE | qv::FLAG_NO_HOTKEY_ERROR;
    ASSERT_TRUE(WriteDwordSetting(L"Flags", flags));
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom2", 0x0000034B));  // Ctrl+Alt+K
    ASSERT_TRUE(WriteValue(kRunKey, kRunValueName, REG_SZ, StringBytes(L"\"C:\\old\\Quorvex.exe\" /startup")));

    ASSERT_NO_FATAL_FAILURE(StartFirst());
    ASSERT_NO_FATAL_FAILURE(ExitFirst());

    EXPECT_EQ(ReadSetting(L"Flags"), RegValue({REG_DWORD, DwordBytes(flags)}));
    EXPECT_EQ(ReadSetting(L"HkCustom2"), RegValue({REG_DWORD, DwordBytes(0x0000034B)}));
    EXPECT_FALSE(ReadValue(kRunKey, kRunValueName));
}

TEST_F(StartupTest, ALanguageThatCannotBeLoadedIsReportedAndTheRunGoesOn) {
    ASSERT_TRUE(WriteSetting(L"LangFile", REG_SZ, StringBytes(L"NoSuchLanguage")));
    ASSERT_TRUE(first.Start()) << first.StartFailure();

    // The error box comes before the switcher window exists.
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        box = nullptr;
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w && !box;
             w = ::FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid == first.Pid() && ::IsWindowVisible(w)) box = w;
        }
        return box != nullptr;
    })) << "no error box";
    std::vector<std::wstring> texts;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        texts.push_back(WindowTextOf(child));
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        L"Failed to load the language file (corrupt file or invalid XML)."),
              texts.end());
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);

    ASSERT_TRUE(first.WaitForSwitcher()) << "the run did not go on after the error box";
    ASSERT_NO_FATAL_FAILURE(ExitFirst());
    EXPECT_EQ(ReadSetting(L"LangFile"), RegValue({REG_SZ, StringBytes(L"")}));
}

// A stored value of the wrong type or size counts as missing: the program
// runs on the default, and its save at exit writes a proper value back.
struct BadValueCase {
    const char* name;
    const wchar_t* value;
    DWORD type;
    std::vector<uint8_t> data;
    RegValue repaired;  // type REG_NONE: a fresh InstallDate
};

void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> Repeat(size_t count, uint8_t byte) { return std::vector<uint8_t>(count, byte); }

const RegValue kDefaultFlags{REG_DWORD, DwordBytes(qv::FLAGS_DEFAULT)};
const RegValue kNoHotkey{REG_DWORD, DwordBytes(0)};
const RegValue kNoLanguage{REG_SZ, StringBytes(L"")};
const RegValue kFreshDate{REG_NONE, {}};
// An install date from 2019 that a correct program leaves alone.
const std::vector<uint8_t> kOldDate = QwordBytes(0x01D4C0E7A3C38000ull);

const BadValueCase kBadValues[] = {
    {"FlagsAsString", L"Flags", REG_SZ, StringBytes(L"4352"), kDefaultFlags},
    {"FlagsAsQword", L"Flags", REG_QWORD, QwordBytes(0x1100), kDefaultFlags},
    {"FlagsAsBinary", L"Flags", REG_BINARY, DwordBytes(0x1100), kDefaultFlags},
    {"FlagsDwordOfEightBytes", L"Flags", REG_DWORD, QwordBytes(0x1100), kDefaultFlags},
    {"HotkeyAsString", L"HkCustom1", REG_SZ, StringBytes(L"577"), kNoHotkey},
    {"HotkeyDwordOfEightBytes", L"HkCustom1", REG_DWORD, QwordBytes(0x241), kNoHotkey},
    // Bits 16-31 are never stored: those set here are dropped.
    {"HotkeyWithRunTimeBits", L"HkCustom2", REG_DWORD, DwordBytes(0xC07F0241), {REG_DWORD, DwordBytes(0x241)}},
    {"LanguageAsDword", L"LangFile", REG_DWORD, DwordBytes(1), kNoLanguage},
    {"LanguageOfThreeHundredChars", L"LangFile", REG_SZ, StringBytes(std::wstring(300, L'a')), kNoLanguage},
    {"LanguageWithoutNul", L"LangFile", REG_SZ, {'d', 0, 'e', 0}, kNoLanguage},
    {"LanguageOutsideTheFolder", L"LangFile", REG_SZ, StringBytes(L"..\\..\\evil"), kNoLanguage},
    {"InstallDateAsDword", L"InstallDate", REG_DWORD, DwordBytes(5), kFreshDate},
    {"InstallDateOfSixteenBytes", L"InstallDate", REG_BINARY, Repeat(16, 0x11), kFreshDate},
    {"InstallDateKept", L"InstallDate", REG_BINARY, kOldDate, {REG_BINARY, kOldDate}},
};

class BadValueTest : public StartupTest, public testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, RunsOnTheDefaultAndTheNextSaveRepairsIt) {
    const BadValueCase& c = GetParam();
    ASSERT_TRUE(WriteSetting(c.value, c.type, c.data));
    const uint64_t before = FileTimeNow();
    ASSERT_NO_FATAL_FAILURE(StartFirst());
    ASSERT_NO_FATAL_FAILURE(ExitFirst());

    const std::optional<RegValue> stored =
        std::wstring(c.value) == L"Flags" ? ReadFlagsIgnoringWelcome() : ReadSetting(c.value);
    ASSERT_TRUE(stored);
    if (c.repaired.type != REG_NONE) {
        EXPECT_EQ(*stored, c.repaired);
        return;
    }
    ASSERT_EQ(stored->type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(stored->data.size(), 8u);
    uint64_t stamp = 0;
    std::memcpy(&stamp, stored->data.data(), sizeof stamp);
    EXPECT_GE(stamp, before - kFileTimeSecond);
    EXPECT_LE(stamp, FileTimeNow() + kFileTimeSecond);
}

INSTANTIATE_TEST_SUITE_P(Registry, BadValueTest, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValueCase>& info) { return info.param.name; });

}  // namespace

// Wine reports the Windows version an application is configured for, which
// lets the test run the program on an "older" system.
class OldWindowsTest : public StartupTest {
protected:
    static constexpr wchar_t kAppDefaults[] = L"Software\\Wine\\AppDefaults\\Quorvex.exe";

    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(WriteValue(kAppDefaults, L"Version", REG_SZ, StringBytes(L"vista")));
    }
    void TearDown() override {
        DeleteTree(kAppDefaults);
        StartupTest::TearDown();
    }

    // The text of the program's message box, once it shows one.
    static std::wstring WaitMessageText(HWND* box) {
        if (!WaitUntil([&] { return (*box = ::FindWindowExW(nullptr, nullptr, L"#32770", L"Quorvex")) != nullptr; }))
            return L"";
        for (HWND child = ::FindWindowExW(*box, nullptr, L"Static", nullptr); child;
             child = ::FindWindowExW(*box, child, L"Static", nullptr)) {
            wchar_t text[256] = {};
            if (::GetWindowTextW(child, text, 256) > 0) return text;
        }
        return L"";
    }
};

TEST_F(OldWindowsTest, RefusesToRunWithAMessageUnlessTheVersionCheckIsSkipped) {
    ASSERT_TRUE(first.Start()) << first.StartFailure();
    HWND box = nullptr;
    EXPECT_EQ(WaitMessageText(&box), L"This program requires features present in Windows 7 and above.");
    ASSERT_NE(box, nullptr);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(first.WaitForExit());
    EXPECT_EQ(first.ExitCode(), kExitedCleanly);
    EXPECT_TRUE(ValueNames(kProgramKey).empty()) << "a refused start wrote options";

    ASSERT_TRUE(first.Start(L"/nocheckver")) << first.StartFailure();
    ASSERT_TRUE(first.WaitForSwitcher()) << "/nocheckver did not start the program";
    // The check comes first for every start: the second one skips it too.
    EXPECT_EQ(RunToEnd(L"/nocheckver /exit"), kExitedCleanly);
    EXPECT_TRUE(first.WaitForExit()) << "the running copy did not end on /exit";
}
