#include "update/UpdateCheck.h"

#include <objbase.h>
#include <process.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "core/Options.h"
#include "core/Version.h"
#include "kit/Registry.h"
#include "update/TempFile.h"

namespace update {

// What one worker shares with the window that started it. The worker holds
// its own reference, so a worker still blocked in a download when the
// program ends touches nothing but this record.
struct UpdateCheck::Job {
    std::shared_ptr<IUpdatePlatform> platform;
    std::wstring versionUrl;
    HWND notify = nullptr;
    bool interactive = false;
    // Set by the worker just before its post; the window compares the
    // message with these and clears `posted` when it takes the result.
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::atomic<bool> posted{false};
    // Set by the worker once it has nothing left to do but post: from then on
    // a new check may start (after this one's result was taken).
    std::atomic<bool> finished{false};
};

namespace {

// The first bytes of the version file at `url`, only when the download
// succeeded and they were read whole. The temporary file goes on every path.
std::optional<std::string> FetchVersionText(IUpdatePlatform& platform, const std::wstring& url) {
    TempFile file = TempFile::Create(L"ver");
    if (!file) return std::nullopt;
    if (platform.Download(url, file.path()) != S_OK) return std::nullopt;

    kit::UniqueFile in(::CreateFileW(file.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!in || !::GetFileSizeEx(in.get(), &size)) return std::nullopt;
    const DWORD wanted = static_cast<DWORD>(std::min<LONGLONG>(size.QuadPart, qv::VERSION_TEXT_MAX));
    char text[qv::VERSION_TEXT_MAX];
    DWORD got = 0;
    if (!::ReadFile(in.get(), text, wanted, &got, nullptr) || got < wanted) return std::nullopt;
    return std::string(text, got);
}

void WriteLastUpdate() {
    const FILETIME now = kit::NowUtc();
    if (const kit::UniqueKey key = kit::CreateProgramKey())
        ::RegSetValueExW(key.get(), qv::VALUE_LAST_UPDATE, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&now),
                         sizeof now);
}

}  // namespace

UpdateCheck::UpdateCheck(std::shared_ptr<IUpdatePlatform> platform, qv::UpdateAddresses addresses)
    : m_platform(std::move(platform)), m_addresses(std::move(addresses)) {}

UpdateCheck::~UpdateCheck() = default;

bool UpdateCheck::IsBusy() const {
    // The thread itself may still be on its way out; only its work counts.
    return m_job && (!m_job->finished.load(std::memory_order_acquire) ||
                     m_job->posted.load(std::memory_order_acquire));
}

bool UpdateCheck::Start(HWND notify, bool interactive) {
    if (IsBusy()) return false;
    m_hUpdateThread.reset();
    m_job = std::make_shared<Job>();
    m_job->platform = m_platform;
    m_job->versionUrl = m_addresses.versionFile;
    m_job->notify = notify;
    m_job->interactive = interactive;

    auto* param = new std::shared_ptr<Job>(m_job);
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, &UpdateCheckThreadProc, param, 0, nullptr);
    if (!thread) {
        delete param;
        m_job.reset();
        return false;
    }
    m_hUpdateThread.reset(reinterpret_cast<HANDLE>(thread));
    return true;
}

unsigned __stdcall UpdateCheck::UpdateCheckThreadProc(void* param) {
    std::unique_ptr<std::shared_ptr<Job>> owned(static_cast<std::shared_ptr<Job>*>(param));
    const std::shared_ptr<Job> job = *owned;
    owned.reset();
    // The download goes through COM.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RunCheck(*job);
    job->finished.store(true, std::memory_order_release);
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 0;
}

void UpdateCheck::RunCheck(Job& job) {
    const std::optional<std::string> text = FetchVersionText(*job.platform, job.versionUrl);
    if (!text) return;
    // A file read whole counts as a completed check, whatever it holds.
    WriteLastUpdate();

    const qv::Version version = qv::ParseVersion(*text);
    const bool newer = qv::IsNewer(version);
    if (!newer && !job.interactive) return;

    job.wParam = newer ? 1 : 0;
    job.lParam = static_cast<LPARAM>(qv::PackVersion(version));
    job.posted.store(true, std::memory_order_release);
    job.finished.store(true, std::memory_order_release);
    if (!::PostMessageW(job.notify, qv::WM_UPDATE_RESULT, job.wParam, job.lParam))
        job.posted.store(false, std::memory_order_release);
}

bool UpdateCheck::TakeResult(WPARAM wParam, LPARAM lParam) {
    if (!m_job || !m_job->posted.load(std::memory_order_acquire)) return false;
    if (wParam != m_job->wParam || lParam != m_job->lParam) return false;
    m_job->posted.store(false, std::memory_order_release);
    return true;
}

std::wstring UpdateCheck::DownloadAndStartSetup() {
    // The setup goes to the unique name with ".exe" added; the unique file
    // itself only holds the name and goes at the end.
    const TempFile placeholder = TempFile::Create(L"brm");
    if (!placeholder) return {};
    TempFile setup(placeholder.path() + L".exe");
    if (setup.path().size() >= MAX_PATH) return {};

    if (SUCCEEDED(m_platform->Download(m_addresses.setup, setup.path()))) {
        // Held open without write sharing from the signature test to the
        // start, so the file that starts is the file that was tested.
        kit::UniqueFile held(::CreateFileW(setup.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (held && m_platform->HasValidSignature(held.get(), setup.path())) {
            IUpdatePlatform::Opened started = m_platform->Open(setup.path());
            held.reset();
            if (started.process) {
                // The running setup's file cannot go yet: a waiter removes it
                // when the setup ends (if the program is still running then).
                std::thread([process = std::move(started.process), path = setup.Keep()] {
                    ::WaitForSingleObject(process.get(), INFINITE);
                    ::DeleteFileW(path.c_str());
                }).detach();
            }
            return started.ok ? placeholder.path() + L".exe" : std::wstring();
        }
    }
    return m_platform->Open(m_addresses.productPage).ok ? m_addresses.productPage : std::wstring();
}

}  // namespace update
