// The real Quorvex.exe with a language file in the folder lang beside it:
// the switcher's texts at start-up, and what a file that cannot be loaded
// gives.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Options.h"
#include "kit/Handle.h"
#include "kit/ModulePath.h"
#include "res/resource.h"
#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/Mouse.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;

// No welcome balloon: it would save on its own during the run.
constexpr uint32_t kQuietDefaults = qv::FLAGS_DEFAULT & ~qv::FLAG_SHOW_WELCOME;
// Broken-file tests expect LangFile to be rewritten to this empty REG_SZ after the failed load.
const RegValue kNoLanguage{REG_SZ, StringBytes(L"")};
// Compared against each window text of the message box, so it must match one child's full text.
constexpr wchar_t kLoadFailed[] = L"Failed to load the language file (corrupt file or invalid XML).";

class LanguageTest : public testing::Test {
protected:
    void SetUp() override {
        // Earlier copies are ended before the program key is deleted, so the settings written next
        // are the ones a fresh start reads.
        EndStrayCopies();
        ASSERT_TRUE(DeleteTree(kProgramKey));
        ASSERT_TRUE(WriteDwordSetting(L"Flags", kQuietDefaults));
        ::CreateDirectoryW(LangDir().c_str(), nullptr);
    }

    // The process is ended before its language files are deleted. The lang folder is removed only
    // if nothing else remains in it. The Run entry is cleared as well, so no start-up entry
    // outlives the test.
    void TearDown() override {
        quorvex.End();
        for (const std::wstring& path : m_written) ::DeleteFileW(path.c_str());
        ::RemoveDirectoryW(LangDir().c_str());  // only when empty
        DeleteTree(kProgramKey);
        DeleteValue(kRunKey, kRunValueName);
    }

    static std::wstring LangDir() { return GetModuleDirectory() + L"lang\\"; }

    // The path is recorded before the file is opened, so TearDown deletes it even if the write
    // fails. CREATE_ALWAYS replaces an earlier file. The handle closes when UniqueFile leaves
    // scope, before the program is started.
    void WriteLanguage(const wchar_t* name, std::string_view utf8) {
        const std::wstring path = LangDir() + name + L".xml";
        m_written.push_back(path);
        kit::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr));
    }

    // Reads the current text of the switcher child with control ID `id`.
    std::wstring ButtonText(int id) const { return WindowTextOf(::GetDlgItem(quorvex.Switcher(), id)); }

    // Ends the copy the way a user does, with a second start.
    void ExitQuorvex() {
        // A second copy started with /exit must itself return 0; only then is the first copy
        // waited for.
        EXPECT_EQ(RunToEnd(L"/exit"), std::optional<DWORD>(0));
        ASSERT_TRUE(quorvex.WaitForExit()) << "the running copy did not end on /exit";
    }

    QuorvexProcess quorvex;

private:
    std::vector<std::wstring> m_written;
};

// Strings in the file replace the switcher's button texts. A button the file leaves out, here
// Terminate, keeps its English text. The stored LangFile name survives the run unchanged.
TEST_F(LanguageTest, AStoredLanguageTextsTheSwitcherAndIsKept) {
    WriteLanguage(L"E2eDeutsch",
                  u8R"(<?xml version="1.0" encoding="UTF-8"?>
<resource>
  <string id="1006"><value>Schließen</value></string>
  <string id="1008"><value>Starten</value></string>
  <string id="01007"><value>never asked for: a leading zero</value></string>
</resource>)");
    ASSERT_TRUE(WriteSetting(L"LangFile", REG_SZ, StringBytes(L"E2eDeutsch")));

    ASSERT_TRUE(quorvex.Start()) << quorvex.StartFailure();
    ASSERT_TRUE(quorvex.WaitForSwitcher()) << "no switcher; a message box may be waiting";
    // The texts may be applied after the switcher appears, so the wait comes first. The following
    // checks then report the actual text if the wait timed out.
    WaitUntil([&] { return ButtonText(IDC_CLOSE) == L"Schließen"; });
    EXPECT_EQ(ButtonText(IDC_CLOSE), L"Schließen");
    EXPECT_EQ(ButtonText(IDC_RUN), L"Starten");
    EXPECT_EQ(ButtonText(IDC_TERMINATE), L"Terminate");

    ASSERT_NO_FATAL_FAILURE(ExitQuorvex());
    EXPECT_EQ(ReadSetting(L"LangFile"), RegValue({REG_SZ, StringBytes(L"E2eDeutsch")}));
}

// The texts of the visible message box of process `pid`, once it shows one;
// the box is then answered with OK.
std::vector<std::wstring> AnswerMessageBox(DWORD pid) {
    // Only the first visible dialog-class (#32770) window owned by `pid` is read. The caption
    // comes first, so texts[0] is the box title, followed by each child's text. Posting IDOK lets
    // the program go on.
    std::vector<std::wstring> texts;
    WaitUntil([&] {
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
             w = ::FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(w, &owner);
            if (owner != pid || !::IsWindowVisible(w)) continue;
            texts.push_back(WindowTextOf(w));
            for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                texts.push_back(WindowTextOf(c));
            ::PostMessageW(w, WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    });
    return texts;
}

struct BrokenCase {
    const char* name;
    const char* xml;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses LanguageTest's setup and cleanup, with one BrokenCase per instance.
class BrokenLanguageTest : public LanguageTest, public testing::WithParamInterface<BrokenCase> {};

// After any broken file, the error appears in English under the Quorvex caption. The switcher then
// shows English texts, and LangFile is stored as empty.
TEST_P(BrokenLanguageTest, IsReportedInEnglishAndTheEmptyNameIsStored) {
    WriteLanguage(L"E2eBroken", GetParam().xml);
    ASSERT_TRUE(WriteSetting(L"LangFile", REG_SZ, StringBytes(L"E2eBroken")));
    ASSERT_TRUE(quorvex.Start()) << quorvex.StartFailure();

    const std::vector<std::wstring> texts = AnswerMessageBox(quorvex.Pid());
    ASSERT_FALSE(texts.empty()) << "no message box";
    EXPECT_EQ(texts[0], L"Quorvex");
    EXPECT_NE(std::find(texts.begin(), texts.end(), kLoadFailed), texts.end());

    ASSERT_TRUE(quorvex.WaitForSwitcher()) << "the run did not go on after the message";
    EXPECT_EQ(ButtonText(IDC_CLOSE), L"Close");
    EXPECT_EQ(ButtonText(IDC_RUN), L"Run");
    ASSERT_NO_FATAL_FAILURE(ExitQuorvex());
    EXPECT_EQ(ReadSetting(L"LangFile"), kNoLanguage);
}

// An unclosed string element, a different root element and non-XML bytes; each name becomes the
// suffix of its test instance.
const BrokenCase kBroken[] = {
    {"NotWellFormed", "<resource><string id='1006'><value>Zu</value></resource>"},
    {"WrongDocumentElement", "<resources CompactMode='1'><string id='1006' value='Zu'/></resources>"},
    {"NotXml", "\x01\x02 plain bytes"},
};

INSTANTIATE_TEST_SUITE_P(Files, BrokenLanguageTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// The settings dialog lists the language beside the executable; chosen
// there, it texts the switcher and is stored at once. Its prefix strings
// then name the modifiers in the hotkey fields; the key names stay English.
TEST_F(LanguageTest, ChosenInTheSettingsTheLanguageIsLoadedStoredAndNamesTheModifiers) {
    WriteLanguage(L"E2eDeutsch",
                  u8R"(<?xml version="1.0" encoding="UTF-8"?>
<resource>
  <string id="1006"><value>Schließen</value></string>
  <string id="34504"><value>Strg + </value></string>
</resource>
)");
    // A preset hotkey with a modifier, so the field shows the modifier prefix before and after the
    // language change.
    ASSERT_TRUE(WriteDwordSetting(L"HkCustom1", 0x270));  // Ctrl + F1
    ASSERT_TRUE(quorvex.Start()) << quorvex.StartFailure();
    ASSERT_TRUE(quorvex.WaitForSwitcher());
    // A second start with /settings opens the dialog in the running copy. The result stays null if
    // no visible dialog titled Quorvex turns up before the wait ends.
    const auto settings = [&] {
        HWND dialog = nullptr;
        EXPECT_EQ(RunToEnd(L"/settings"), std::optional<DWORD>(0));
        WaitUntil([&] {
            dialog = ::FindWindowExW(nullptr, nullptr, L"#32770", L"Quorvex");
            return dialog && ::IsWindowVisible(dialog);
        });
        return dialog;
    };
    // Clicks at the centre of the control's screen rectangle, so the dialog must be uncovered
    // there.
    const auto click = [](HWND dialog, int id) {
        RECT rc{};
        ::GetWindowRect(::GetDlgItem(dialog, id), &rc);
        return Click(CenterOf(rc));
    };

    HWND dialog = settings();
    ASSERT_TRUE(dialog);
    HWND combo = ::GetDlgItem(dialog, IDC_LANGUAGE);
    EXPECT_EQ(L"Ctrl + F1", WindowTextOf(::GetDlgItem(dialog, IDC_HOTKEY1)));
    // The first click may only bring the dialog to the front.
    ASSERT_TRUE(click(dialog, IDC_LANGUAGE));
    // The short kQuietTime wait decides whether a second click is needed to drop the list.
    if (!WaitUntil([&] { return ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, kQuietTime)) {
        ASSERT_TRUE(click(dialog, IDC_LANGUAGE));
    }
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    Keyboard keys;
    // Down moves the selection from the first entry to the second, which the test expects to be
    // E2eDeutsch.
    keys.Tap(VK_DOWN);
    keys.Tap(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageW(combo, CB_GETCURSEL, 0, 0) == 1; }));
    EXPECT_EQ(L"E2eDeutsch", WindowTextOf(combo));
    // OK applies the choice; the switcher's text and the registry value are checked only
    // afterwards.
    ASSERT_TRUE(click(dialog, IDOK));

    EXPECT_TRUE(WaitUntil([&] { return ButtonText(IDC_CLOSE) == L"Schließen"; })) << "the switcher was not texted";
    EXPECT_EQ(ReadSetting(L"LangFile"), (RegValue{REG_SZ, StringBytes(L"E2eDeutsch")}));

    dialog = settings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(L"E2eDeutsch", WindowTextOf(::GetDlgItem(dialog, IDC_LANGUAGE)));
    // The modifier prefix comes from the file's string, while the key name F1 stays English.
    EXPECT_EQ(L"Strg + F1", WindowTextOf(::GetDlgItem(dialog, IDC_HOTKEY1)));
    ASSERT_TRUE(click(dialog, IDCANCEL));
    // Cancel must close the dialog without changing the stored language.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
}

}  // namespace
