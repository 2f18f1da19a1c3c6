/*
 * Implements the real IUpdatePlatform. Download runs URLDownloadToFileW with a DownloadWatch that
 * records the HTTP status and the announced length, then turns an S_OK into
 * INET_E_DOWNLOAD_FAILURE when either contradicts the file. HasValidSignature tests the held
 * handle with WinVerifyTrust and then closes its state. Open either appends the target to a log
 * file named by the environment or calls ShellExecuteEx and hands back the started process. The
 * address and period functions read environment overrides through Environment and pass null for
 * any that are unset.
 */
#include "update/UpdatePlatform.h"

#include <shellapi.h>
#include <softpub.h>
#include <urlmon.h>
#include <wintrust.h>

#include <atomic>
#include <optional>

#include "core/UpdateSchedule.h"

namespace update {

namespace {

std::optional<std::wstring> Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD len = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    // GetEnvironmentVariableW returns 0 for an unset or empty value, and the needed size (MAX_PATH
    // or more) when the value does not fit; both cases count as unset.
    if (len == 0 || len >= MAX_PATH) return std::nullopt;
    return std::wstring(value, len);
}

// Watches one download. The download reports success also when the
// connection ended before the announced length or when the server answered
// with an error page; the watch keeps the status and the announced length so
// that neither is taken for the file. It also asks for a fresh copy rather
// than a cached one.
class DownloadWatch final : public IBindStatusCallback, public IHttpNegotiate {
public:
    ULONG announced = 0;
    DWORD status = 0;

    // IUnknown. The download may hold references for a while: the watch
    // lives on the heap and goes with its last reference.
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IBindStatusCallback) {
            *out = static_cast<IBindStatusCallback*>(this);
        } else if (riid == IID_IHttpNegotiate) {
            *out = static_cast<IHttpNegotiate*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The count starts at 1 for Download's own reference, which it drops after reading the fields.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    // IBindStatusCallback.
    STDMETHODIMP OnStartBinding(DWORD, IBinding*) override { return S_OK; }
    STDMETHODIMP GetPriority(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnLowResource(DWORD) override { return S_OK; }
    STDMETHODIMP OnProgress(ULONG, ULONG progressMax, ULONG, LPCWSTR) override {
        // A zero maximum means the length is unknown; the last nonzero one is kept, and with none
        // the size test is skipped.
        if (progressMax) announced = progressMax;
        return S_OK;
    }
    STDMETHODIMP OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    STDMETHODIMP GetBindInfo(DWORD* flags, BINDINFO*) override {
        *flags |= BINDF_GETNEWESTVERSION;
        return S_OK;
    }
    STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
    STDMETHODIMP OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    // IHttpNegotiate.
    STDMETHODIMP BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* extra) override {
        if (extra) *extra = nullptr;
        return S_OK;
    }
    STDMETHODIMP OnResponse(DWORD code, LPCWSTR, LPCWSTR, LPWSTR* extra) override {
        // Stays 0 when no HTTP response arrived, which Download does not count as an error page.
        status = code;
        if (extra) *extra = nullptr;
        return S_OK;
    }

private:
    ~DownloadWatch() = default;
    std::atomic<ULONG> m_refs{1};
};

std::optional<LONGLONG> FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

class SystemUpdatePlatform : public IUpdatePlatform {
public:
    HRESULT Download(const std::wstring& url, const std::wstring& file) override {
        DownloadWatch* watch = new DownloadWatch;
        HRESULT hr = ::URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, watch);
        if (hr == S_OK) {
            // For example, status 404 or 301 fails the download; 200 or 0 passes.
            const bool errorPage = watch->status != 0 && (watch->status < 200 || watch->status >= 300);
            // A size that cannot be read is nullopt and never equals the announced length, so it
            // fails too; for example, announced 5000 with 3000 bytes on disk is cut short.
            const bool cutShort = watch->announced != 0 && FileSize(file) != LONGLONG{watch->announced};
            if (errorPage || cutShort) hr = INET_E_DOWNLOAD_FAILURE;
        }
        // The download may still hold references, so the watch is freed only with the last of
        // them.
        watch->Release();
        return hr;
    }

    bool HasValidSignature(HANDLE file, const std::wstring& path) override {
        WINTRUST_FILE_INFO info{};
        info.cbStruct = sizeof info;
        info.pcwszFilePath = path.c_str();
        // Passing the open handle ties the test to the file held without write sharing by the
        // caller.
        info.hFile = file;
        WINTRUST_DATA data{};
        data.cbStruct = sizeof data;
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_NONE;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &info;
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        // INVALID_HANDLE_VALUE as the window: never ask the user.
        const HWND noUi = static_cast<HWND>(INVALID_HANDLE_VALUE);
        const LONG status = ::WinVerifyTrust(noUi, &action, &data);
        // The close action frees the state that the verify action left, whatever the verify result
        // was.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        ::WinVerifyTrust(noUi, &action, &data);
        return status == ERROR_SUCCESS;
    }

    Opened Open(const std::wstring& target) override {
        Opened opened;
        if (const auto log = Environment(qv::SHELL_OPEN_LOG)) {
            // OPEN_ALWAYS with FILE_APPEND_DATA creates the log on first use and appends every
            // later target.
            kit::UniqueFile out(::CreateFileW(log->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
            const std::wstring line = target + L"\n";
            DWORD written = 0;
            // The line is written as UTF-16, two bytes per character; ok reports only whether the
            // write succeeded, and process stays empty, so no waiter is started for a logged
            // target.
            opened.ok = out && ::WriteFile(out.get(), line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)),
                                           &written, nullptr);
            return opened;
        }
        SHELLEXECUTEINFOW sei{};
        sei.cbSize = sizeof sei;
        // Asks the shell to return the process handle; hProcess stays null when no new process was
        // started, and the UniqueHandle then holds nothing.
        sei.fMask = SEE_MASK_NOCLOSEPROCESS;
        sei.lpVerb = L"open";
        sei.lpFile = target.c_str();
        sei.nShow = SW_SHOWNORMAL;
        opened.ok = ::ShellExecuteExW(&sei) != FALSE;
        opened.process.reset(sei.hProcess);
        return opened;
    }
};

}  // namespace

std::shared_ptr<IUpdatePlatform> MakeSystemUpdatePlatform() { return std::make_shared<SystemUpdatePlatform>(); }

qv::UpdateAddresses SystemUpdateAddresses() {
    const std::optional<std::wstring> base = Environment(qv::UPDATE_SERVER_OVERRIDE);
    // A missing override passes null rather than an empty string.
    return qv::UpdateAddressesFor(base ? base->c_str() : nullptr);
}

unsigned SystemUpdateCheckPeriodMs() {
    const std::optional<std::wstring> base = Environment(qv::UPDATE_SERVER_OVERRIDE);
    const std::optional<std::wstring> period = Environment(qv::UPDATE_PERIOD_OVERRIDE);
    // Each override is passed separately, null when unset.
    return qv::UpdateCheckPeriodMs(base ? base->c_str() : nullptr, period ? period->c_str() : nullptr);
}

}  // namespace update
