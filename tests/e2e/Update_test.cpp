// The update check of the real Quorvex.exe against a loopback HTTP server:
// what the user is told, when "LastUpdate" moves, what is started after Yes,
// that neither a busy check nor a slow server gets in the user's way, and
// when the daily timer starts a check.
#include "tests/e2e/support/HttpServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/UpdateAddress.h"
#include "core/UpdateSchedule.h"
#include "res/resource.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

const std::string kVersionPath = "/software/brinmoor/version.txt";
const std::string kSetupPath = "/download/Brinmoor-setup.exe";

const std::wstring kLatestText = L"You are using the latest version of Quorvex!";
std::wstring NewVersionText(const std::wstring& shown) {
    return L"A new version of Quorvex (" + shown +
           L") is available online.\r\nWould you like to download and install it now?";
}

// The message boxes that a process shows: dialogs with the application's title.
std::vector<HWND> MessageBoxesOf(DWORD pid) {
    std::vector<HWND> boxes;
    HWND after = nullptr;
    while ((after = ::FindWindowExW(nullptr, after, L"#32770", L"Quorvex")) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(after, &owner);
        if (owner == pid && ::IsWindowVisible(after)) boxes.push_back(after);
    }
    return boxes;
}

// The longest static text of a box: its message (the icon is a static too).
std::wstring MessageOf(HWND box) {
    std::wstring message;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16];
        if (!::GetClassNameW(child, cls, 16) || ::lstrcmpiW(cls, L"Static") != 0) continue;
        wchar_t text[1024];
        DWORD_PTR len = 0;
        ::SendMessageTimeoutW(child, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                              2000, &len);
        if (len > message.size()) message.assign(text, len);
    }
    return message;
}

std::set<std::wstring> TempFilesStartingWith(const std::wstring& prefix) {
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((std::wstring(folder) + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.insert(found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

std::string FileBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One running copy, pointed at a loopback server, whose shell "open" is
// written to a log instead of being carried out.
class UpdateTest : public testing::Test {
protected:
    void SetUp() override {
        EndStrayCopies();
        ASSERT_TRUE(DeleteTree(kProgramKey));
        ASSERT_TRUE(server.Start());
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        openLog = std::wstring(folder) + L"quorvex-open-log.txt";
        ::DeleteFileW(openLog.c_str());
        ::SetEnvironmentVariableW(qv::UPDATE_SERVER_OVERRIDE, server.Base().c_str());
        ::SetEnvironmentVariableW(qv::SHELL_OPEN_LOG, openLog.c_str());
        tempBefore = TempFiles();
    }

    void TearDown() override {
        for (HWND box : MessageBoxesOf(app.Pid())) AnswerBox(box, IDNO);
        app.End();
        server.Stop();
        ::SetEnvironmentVariableW(qv::UPDATE_SERVER_OVERRIDE, nullptr);
        ::SetEnvironmentVariableW(qv::SHELL_OPEN_LOG, nullptr);
        ::SetEnvironmentVariableW(qv::UPDATE_PERIOD_OVERRIDE, nullptr);
        ::DeleteFileW(openLog.c_str());
        DeleteTree(kProgramKey);
    }

    void StartApp() {
        ASSERT_TRUE(app.Start()) << app.StartFailure();
        ASSERT_TRUE(app.WaitForSwitcher());
    }

    void CheckForUpdates() {
        ASSERT_TRUE(::PostMessageW(app.Switcher(), WM_COMMAND, MAKEWPARAM(ID_CHECK_UPDATES, 0), 0));
    }

    void SetVersion(const std::string& text) { server.SetAnswer(kVersionPath, {200, text}); }

    HWND WaitForBox() {
        HWND box = nullptr;
        WaitUntil([&] {
            auto boxes = MessageBoxesOf(app.Pid());
            box = boxes.empty() ? nullptr : boxes.front();
            return box != nullptr;
        });
        return box;
    }

    bool NoBoxFor(std::chrono::milliseconds time = kQuietTime) {
        return HoldsFor([&] { return MessageBoxesOf(app.Pid()).empty(); }, time);
    }

    // Presses a button of the box and waits until it has gone.
    static bool AnswerBox(HWND box, int button) {
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return WaitUntil([&] { return !::IsWindow(box); });
    }

    // The user's answer to a box that must be there and say `expected`.
    void ExpectBoxThenAnswer(const std::wstring& expected, int button) {
        HWND box = WaitForBox();
        ASSERT_TRUE(box) << "no message box";
        EXPECT_EQ(MessageOf(box), expected);
        ASSERT_TRUE(AnswerBox(box, button));
    }

    std::wstring OpenLog() const {
        const std::string bytes = FileBytes(openLog);
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }

    static std::set<std::wstring> TempFiles() {
        std::set<std::wstring> all = TempFilesStartingWith(L"ver");
        for (const auto& name : TempFilesStartingWith(L"brm")) all.insert(name);
        return all;
    }

    static std::optional<RegValue> LastUpdate() { return ReadSetting(qv::VALUE_LAST_UPDATE); }

    // Turns "Check for updates once a day" on or off in the settings dialog,
    // opened by a second start, and presses OK; returns once the options are
    // stored, which the switcher does just before it re-arms the timer.
    void SetDailyCheck(bool on) {
        ASSERT_EQ(RunToEnd(L"/settings"), std::optional<DWORD>(0));
        // The settings dialog carries the application's title too.
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND d : MessageBoxesOf(app.Pid()))
                if (::GetDlgItem(d, IDC_CHECK_UPDATES)) dialog = d;
            return dialog != nullptr;
        })) << "no settings dialog";
        // Button clicks as messages: this is about the timer, not about where
        // the dialog stands on the screen.
        HWND box = ::GetDlgItem(dialog, IDC_CHECK_UPDATES);
        const auto ticked = [box] { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
        ASSERT_EQ(ticked(), !on) << "the box does not show the stored option";
        ::PostMessageW(box, BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return ticked() == on; }));
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dialog); }));
        ASSERT_TRUE(WaitUntil([&] {
            const std::optional<RegValue> flags = ReadSetting(L"Flags");
            const std::optional<uint32_t> word = flags ? flags->Dword() : std::nullopt;
            return word && ((*word & qv::FLAG_CHECK_UPDATES) != 0) == on;
        }));
    }

    HttpServer server;
    QuorvexProcess app;
    std::wstring openLog;
    std::set<std::wstring> tempBefore;
};

TEST_F(UpdateTest, CheckForUpdatesReportsTheServersVersionAndRecordsTheCheck) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    const struct {
        std::string served;
        std::wstring shown;
    } cases[] = {
        {"3.9.0.0\r\n", kLatestText},
        {"v4.0", kLatestText},
        {"3.9.0.1", NewVersionText(L"3.9")},
        {"3.10", NewVersionText(L"3.10")},
        {"300.1.0.0", NewVersionText(L"44.1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("served \"" + c.served + "\"");
        SetVersion(c.served);
        ASSERT_TRUE(DeleteValue(kProgramKey, qv::VALUE_LAST_UPDATE));
        const uint64_t before = FileTimeNow();
        CheckForUpdates();
        ASSERT_NO_FATAL_FAILURE(ExpectBoxThenAnswer(c.shown, c.shown == kLatestText ? IDOK : IDNO));
        const uint64_t after = FileTimeNow();

        const std::optional<RegValue> last = LastUpdate();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->type, static_cast<DWORD>(REG_BINARY));
        ASSERT_EQ(last->data.size(), 8u);
        uint64_t stamp = 0;
        std::memcpy(&stamp, last->data.data(), 8);
        EXPECT_GE(stamp + 10'000'000, before);  // SYSTEMTIME keeps milliseconds only
        EXPECT_LE(stamp, after);
    }
    EXPECT_TRUE(NoBoxFor());
    EXPECT_EQ(server.Requests(kSetupPath), 0);
    EXPECT_EQ(TempFiles(), tempBefore);
}

TEST_F(UpdateTest, FailedDownloadsShowNothingAndKeepLastUpdate) {
    // The server is down first: the copy is pointed at a port nobody serves.
    const unsigned short port = server.Port();
    server.Stop();
    ASSERT_NO_FATAL_FAILURE(StartApp());
    const std::vector<uint8_t> old = QwordBytes(FileTimeNow() - 86400ull * 10'000'000 * 3);
    ASSERT_TRUE(WriteSetting(qv::VALUE_LAST_UPDATE, REG_BINARY, old));

    CheckForUpdates();
    EXPECT_TRUE(NoBoxFor());
    EXPECT_EQ(LastUpdate()->data, old);

    // Up again, but the version file ends before the length it announced.
    ASSERT_TRUE(server.Start(port));
    server.SetAnswer(kVersionPath, {200, "3.9.0.0", false, 20});
    CheckForUpdates();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests(kVersionPath) == 1; }));
    EXPECT_TRUE(NoBoxFor());
    EXPECT_EQ(LastUpdate()->data, old);

    // An error page is not the version file.
    server.SetAnswer(kVersionPath, {404, "4.0.0.0"});
    CheckForUpdates();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests(kVersionPath) == 2; }));
    EXPECT_TRUE(NoBoxFor());
    EXPECT_EQ(LastUpdate()->data, old);

    // Whole at last: only now the check counts, and a check still runs after
    // the failed ones.
    SetVersion("3.9.0.0");
    CheckForUpdates();
    ASSERT_NO_FATAL_FAILURE(ExpectBoxThenAnswer(kLatestText, IDOK));
    EXPECT_NE(LastUpdate()->data, old);
    EXPECT_EQ(TempFiles(), tempBefore);
}

TEST_F(UpdateTest, RequestWhileACheckRunsAndForeignResultsAreDropped) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    server.SetAnswer(kVersionPath, {200, "3.9.1", true});
    CheckForUpdates();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests(kVersionPath) == 1; }));

    CheckForUpdates();
    // Another program posts results of its own: never a question or a download.
    ::PostMessageW(app.Switcher(), qv::WM_UPDATE_RESULT, 1, 0x04000000);
    ::PostMessageW(app.Switcher(), qv::WM_UPDATE_RESULT, 0, 0);
    EXPECT_TRUE(NoBoxFor());

    server.ReleaseStalled();
    ASSERT_NO_FATAL_FAILURE(ExpectBoxThenAnswer(NewVersionText(L"3.9"), IDNO));
    EXPECT_TRUE(NoBoxFor());
    EXPECT_EQ(server.Requests(kVersionPath), 1);
    EXPECT_EQ(server.Requests(kSetupPath), 0);

    // The same message again, once the real one was handled: nothing.
    ::PostMessageW(app.Switcher(), qv::WM_UPDATE_RESULT, 1, 0x03090100);
    EXPECT_TRUE(NoBoxFor());
}

TEST_F(UpdateTest, UnsignedSetupIsNeverStartedTheProductPageOpensInstead) {
    // A real program, but without a signature.
    const std::wstring unsigned_exe = QuorvexProcess::ExePath();
    const std::string setupBytes = FileBytes(unsigned_exe);
    ASSERT_GT(setupBytes.size(), 1000u);
    server.SetAnswer(kSetupPath, {200, setupBytes});
    SetVersion("4.0.0.0");
    ASSERT_NO_FATAL_FAILURE(StartApp());

    CheckForUpdates();
    ASSERT_NO_FATAL_FAILURE(ExpectBoxThenAnswer(NewVersionText(L"4.0"), IDYES));
    ASSERT_TRUE(WaitUntil([&] { return !OpenLog().empty(); }));
    EXPECT_EQ(server.Requests(kSetupPath), 1);
    EXPECT_EQ(OpenLog(), server.Base() + L"/software/brinmoor.html\n");
    EXPECT_TRUE(HoldsFor([&] { return TempFiles() == tempBefore; }));
}

TEST_F(UpdateTest, ExitDuringASlowDownloadEndsTheProgramAtOnce) {
    server.SetAnswer(kVersionPath, {200, "4.0", true});
    ASSERT_NO_FATAL_FAILURE(StartApp());
    CheckForUpdates();
    ASSERT_TRUE(WaitUntil([&] { return server.Requests(kVersionPath) == 1; }));

    EXPECT_EQ(RunToEnd(L"/exit"), std::optional<DWORD>(0));
    EXPECT_TRUE(app.WaitForExit(1000ms)) << "the copy is still running a second after /exit";
    EXPECT_EQ(app.ExitCode(), std::optional<DWORD>(0));
}

// The daily test, on a timer shortened for the test: it follows the setting
// and "LastUpdate", and the check it starts is silent.
TEST_F(UpdateTest, DailyCheckFollowsTheSettingAndLastUpdate) {
    constexpr auto kPeriod = 300ms;
    constexpr auto kSeveralPeriods = 5 * kPeriod;
    const std::wstring period = std::to_wstring(kPeriod.count());
    ::SetEnvironmentVariableW(qv::UPDATE_PERIOD_OVERRIDE, period.c_str());
    SetVersion("3.9.0.0");
    const uint64_t day = 86400ull * 10'000'000;
    ASSERT_TRUE(WriteDwordSetting(L"Flags", (qv::FLAGS_DEFAULT | qv::FLAG_CHECK_UPDATES) & ~qv::FLAG_SHOW_WELCOME));

    // Never checked: the first tick checks.
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_TRUE(WaitUntil([&] { return LastUpdate().has_value(); })) << "no check at the shortened period";
    EXPECT_EQ(server.Requests(kVersionPath), 1);

    // Off: a check long overdue does not start.
    ASSERT_NO_FATAL_FAILURE(SetDailyCheck(false));
    ASSERT_TRUE(WriteSetting(qv::VALUE_LAST_UPDATE, REG_BINARY, QwordBytes(FileTimeNow() - 2 * day)));
    EXPECT_TRUE(HoldsFor([&] { return server.Requests(kVersionPath) == 1; }, kSeveralPeriods))
        << "a check started with the daily check off";

    // On again, checked just now: nothing due.
    ASSERT_TRUE(WriteSetting(qv::VALUE_LAST_UPDATE, REG_BINARY, QwordBytes(FileTimeNow())));
    ASSERT_NO_FATAL_FAILURE(SetDailyCheck(true));
    EXPECT_TRUE(HoldsFor([&] { return server.Requests(kVersionPath) == 1; }, kSeveralPeriods))
        << "a check started a moment after the last one";

    // The last check two days ago: one silent check, which records itself.
    const std::vector<uint8_t> old = QwordBytes(FileTimeNow() - 2 * day);
    const uint64_t before = FileTimeNow();
    ASSERT_TRUE(WriteSetting(qv::VALUE_LAST_UPDATE, REG_BINARY, old));
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<RegValue> last = LastUpdate();
        return last && last->data != old;
    })) << "no check when one was due";
    EXPECT_TRUE(NoBoxFor()) << "the daily check told the user of a version that is not newer";
    EXPECT_EQ(server.Requests(kVersionPath), 2);
    const std::optional<RegValue> last = LastUpdate();
    ASSERT_TRUE(last);
    ASSERT_EQ(last->data.size(), 8u);
    uint64_t stamp = 0;
    std::memcpy(&stamp, last->data.data(), 8);
    EXPECT_GE(stamp + 10'000'000, before);  // SYSTEMTIME keeps milliseconds only
}

}  // namespace
