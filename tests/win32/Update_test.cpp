// The update check's worker and setup download with the network, the
// signature test and the shell replaced by a fake: what is posted for which
// version file, when "LastUpdate" moves, what is started after Yes, and that
// no temporary file is left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Options.h"
#include "kit/Handle.h"
#include "update/UpdateCheck.h"

namespace {

using namespace std::chrono_literals;

// Keys under which the fake serves bodies; every download goes through FakePlatform, so these
// hosts are never contacted.
const qv::UpdateAddresses kAddresses{L"https://test/version.txt", L"https://test/setup.exe", L"https://test/page.html"};

// Any readable attributes count as present; the tests use this to prove temporary files were
// deleted.
bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Contents(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename Pred>
bool WaitFor(Pred done, std::chrono::milliseconds timeout = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class FakePlatform : public update::IUpdatePlatform {
public:
    // URL -> body; a URL without a body fails to download.
    std::map<std::wstring, std::string> served;
    bool signedSetup = false;
    // Set to hold the download back until it is signalled.
    HANDLE gate = nullptr;
    // Returned from Open as the started program, when set.
    HANDLE startedProcess = nullptr;

    std::vector<std::wstring> downloadedTo;
    std::vector<std::wstring> opened;
    std::string bytesWhenOpened;
    std::optional<bool> writableDuringSignatureTest;

    // The gate is waited on before taking the lock, so Downloads() on the test thread is not
    // blocked while the worker is held back.
    HRESULT Download(const std::wstring& url, const std::wstring& file) override {
        if (gate) ::WaitForSingleObject(gate, INFINITE);
        std::lock_guard<std::mutex> lock(m_mutex);
        // The target path is recorded even when the URL has no body, so a test can check that a
        // failed download's file was removed.
        downloadedTo.push_back(file);
        auto it = served.find(url);
        if (it == served.end()) return E_FAIL;
        // An empty body still creates an empty file, which the checker must delete like any other.
        std::ofstream(file.c_str(), std::ios::binary) << it->second;
        return S_OK;
    }

    bool HasValidSignature(HANDLE file, const std::wstring& path) override {
        // Succeeds only if the checker holds the file open without write sharing; the signature
        // test expects false, so the setup cannot be changed between the test and Open.
        kit::UniqueFile writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        writableDuringSignatureTest = static_cast<bool>(writer);
        // Valid only when the checker passed an open handle and the case sets signedSetup.
        return file != INVALID_HANDLE_VALUE && signedSetup;
    }

    Opened Open(const std::wstring& target) override {
        opened.push_back(target);
        // The bytes are captured at the moment of starting, to prove the started file is the one
        // downloaded.
        if (Exists(target)) bytesWhenOpened = Contents(target);
        Opened result;
        result.ok = true;
        if (startedProcess) {
            // A duplicate gives the checker its own handle to close; the test keeps the original
            // event and signals it to end the started program.
            HANDLE copy = nullptr;
            ::DuplicateHandle(::GetCurrentProcess(), startedProcess, ::GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS);
            result.process.reset(copy);
        }
        return result;
    }

    std::vector<std::wstring> Downloads() {
        // The worker thread appends to downloadedTo, so the list is copied under the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        return downloadedTo;
    }

private:
    std::mutex m_mutex;
};

struct Posted {
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted& o) const { return wParam == o.wParam && lParam == o.lParam; }
};

std::optional<std::vector<BYTE>> ReadLastUpdate() {
    kit::UniqueKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, qv::PROGRAM_KEY, 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        key.release();
        return std::nullopt;
    }
    // 16 bytes leaves room beyond the 8 the tests expect; size is trimmed to what was written.
    std::vector<BYTE> data(16);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    // Missing key, missing value or a type other than REG_BINARY all read as nullopt.
    if (::RegQueryValueExW(key.get(), qv::VALUE_LAST_UPDATE, nullptr, &type, data.data(), &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
        return std::nullopt;
    data.resize(size);
    return data;
}

class UpdateCheckTest : public testing::Test {
protected:
    // Each test starts with no program key, so LastUpdate is absent until a check completes; the
    // HWND_MESSAGE window receives posts without being shown.
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, qv::PROGRAM_KEY);
        window.reset(::CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        ASSERT_TRUE(window);
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qv::PROGRAM_KEY); }

    // Runs one check to its end and gives what it posted, if anything.
    std::optional<Posted> RunCheck(update::UpdateCheck& check, bool interactive) {
        EXPECT_TRUE(check.Start(window.get(), interactive));
        std::optional<Posted> posted;
        // Ends when the result message arrives or the worker finishes without posting; a finished
        // worker leaves posted empty.
        WaitFor([&] {
            MSG msg;
            if (::PeekMessageW(&msg, window.get(), qv::WM_UPDATE_RESULT, qv::WM_UPDATE_RESULT, PM_REMOVE)) {
                posted = Posted{msg.wParam, msg.lParam};
                return true;
            }
            return !check.IsBusy();
        });
        return posted;
    }

    // Shared so a worker can keep using the platform after its UpdateCheck is gone.
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    kit::UniqueWindow window;
};

TEST_F(UpdateCheckTest, WorkerPostsNewerVersionsAndInteractiveAnswersOnly) {
    const struct {
        const char* served;
        bool interactive;
        std::optional<Posted> posted;
    } cases[] = {
        {"3.9.0.0\r\n", true, Posted{0, 0x03090000}},
        {"3.9.0.0", false, std::nullopt},
        {"", false, std::nullopt},
        {"3.9.0.1", false, Posted{1, 0x03090001}},
        {"300.1.0.0", true, Posted{1, 0x2C010000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "served \"" << c.served << "\", interactive " << c.interactive);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, qv::PROGRAM_KEY);
        platform->served[kAddresses.versionFile] = c.served;
        update::UpdateCheck check(platform, kAddresses);
        const std::optional<Posted> posted = RunCheck(check, c.interactive);
        EXPECT_EQ(posted, c.posted);
        if (posted) {
            // A posted pair is accepted exactly once.
            EXPECT_TRUE(check.TakeResult(posted->wParam, posted->lParam));
            EXPECT_FALSE(check.TakeResult(posted->wParam, posted->lParam)) << "taken twice";
        }
        // Every version file read whole is a completed check, newer or not.
        const auto last = ReadLastUpdate();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->size(), 8u);
        ASSERT_FALSE(platform->Downloads().empty());
        EXPECT_FALSE(Exists(platform->Downloads().back())) << "the version file stayed behind";
    }
}

// No body is served, so Download returns E_FAIL.
TEST_F(UpdateCheckTest, FailedDownloadPostsNothingAndLeavesLastUpdateAlone) {
    update::UpdateCheck check(platform, kAddresses);
    EXPECT_EQ(RunCheck(check, true), std::nullopt);
    EXPECT_EQ(ReadLastUpdate(), std::nullopt);
    ASSERT_EQ(platform->Downloads().size(), 1u);
    EXPECT_FALSE(Exists(platform->Downloads().front()));
}

TEST_F(UpdateCheckTest, OneWorkerAtATimeOnlyItsOwnResultIsTakenAndNoneIsWaitedFor) {
    // Manual-reset and unsignalled, so the worker blocks in Download until SetEvent.
    kit::UniqueHandle gate(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    platform->gate = gate.get();
    // "4.0" fills its missing parts with zero and is posted as 0x04000000.
    platform->served[kAddresses.versionFile] = "4.0";
    {
        update::UpdateCheck check(platform, kAddresses);
        ASSERT_TRUE(check.Start(window.get(), false));
        // A second Start is refused while the first worker runs, whatever the interactive flag.
        EXPECT_FALSE(check.Start(window.get(), true)) << "a second worker started";
        EXPECT_TRUE(check.IsBusy());
        // Anything before the worker's own post is not a result.
        EXPECT_FALSE(check.TakeResult(1, 0x04000000));
        EXPECT_FALSE(check.TakeResult(0, 0));
        // Going away while the worker is blocked in the download does not
        // wait for it...
    }
    // ...and the worker, released, still finds everything it uses.
    ::SetEvent(gate.get());
    // LastUpdate appearing shows the released worker finished after its checker was destroyed.
    ASSERT_TRUE(WaitFor([&] { return ReadLastUpdate().has_value(); }));
    MSG msg;
    EXPECT_TRUE(WaitFor([&] { return ::PeekMessageW(&msg, window.get(), qv::WM_UPDATE_RESULT, qv::WM_UPDATE_RESULT, PM_REMOVE) != FALSE; }));

    // Another checker, with a result waiting: only the exact one is taken,
    // and a new check waits until it was handled.
    platform->gate = nullptr;
    update::UpdateCheck check(platform, kAddresses);
    const std::optional<Posted> posted = RunCheck(check, false);
    ASSERT_EQ(posted, (Posted{1, 0x04000000}));
    // A new check is refused while a posted result is untaken.
    EXPECT_FALSE(check.Start(window.get(), true));
    // wParam and lParam must both match.
    EXPECT_FALSE(check.TakeResult(1, 0x04000001));
    EXPECT_FALSE(check.TakeResult(0, 0x04000000));
    EXPECT_TRUE(check.TakeResult(1, 0x04000000));
    // Taking the result frees the checker for a new Start.
    EXPECT_TRUE(check.Start(window.get(), true));
}

TEST_F(UpdateCheckTest, SetupStartsOnlyWithAValidSignatureAndNothingStaysBehind) {
    const struct {
        const char* name;
        bool downloads;
        bool signedSetup;
        bool starts;
    } cases[] = {
        {"signed", true, true, true},
        {"unsigned", true, false, false},
        {"download fails", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = std::make_shared<FakePlatform>();
        // Without a body the setup download fails.
        if (c.downloads) fake->served[kAddresses.setup] = "MZ setup bytes";
        fake->signedSetup = c.signedSetup;
        // An unsignalled event returned as the started program; the setup file must survive until
        // it is signalled.
        kit::UniqueHandle running(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        fake->startedProcess = running.get();

        update::UpdateCheck check(fake, kAddresses);
        const std::wstring opened = check.DownloadAndStartSetup();
        ASSERT_EQ(fake->Downloads().size(), 1u);
        const std::wstring setup = fake->Downloads().front();
        EXPECT_EQ(setup.substr(setup.size() - 8), L".tmp.exe");
        // Dropping ".exe" gives the ".tmp" name holder, which must be gone once the setup is
        // downloaded.
        EXPECT_FALSE(Exists(setup.substr(0, setup.size() - 4))) << "the name holder stayed behind";
        ASSERT_EQ(fake->opened.size(), 1u);
        if (c.starts) {
            EXPECT_EQ(fake->opened.front(), setup);
            EXPECT_EQ(opened, setup);
            EXPECT_EQ(fake->bytesWhenOpened, "MZ setup bytes");
            // The file was locked against writers while its signature was tested.
            EXPECT_EQ(fake->writableDuringSignatureTest, std::optional<bool>(false));
            // The running setup keeps its file until it ends.
            EXPECT_TRUE(Exists(setup));
            ::SetEvent(running.get());
            // Deletion follows the end of the started program, so it is polled for.
            EXPECT_TRUE(WaitFor([&] { return !Exists(setup); }));
        } else {
            // Unsigned or undownloaded setups open the product page instead.
            EXPECT_EQ(fake->opened.front(), kAddresses.productPage);
            EXPECT_EQ(opened, kAddresses.productPage);
            EXPECT_FALSE(Exists(setup));
            if (!c.downloads) {
                EXPECT_EQ(fake->writableDuringSignatureTest, std::nullopt) << "tested a failed download";
            }
        }
    }
}

}  // namespace
