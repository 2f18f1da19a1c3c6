#include "update/UpdatePlatform.h"

#include <shellapi.h>
#include <softpub.h>
#include <urlmon.h>
#include <wintrust.h>

#include <optional>

#include "core/UpdateAddress.h"

namespace update {

namespace {

std::optional<std::wstring> Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD len = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return std::nullopt;
    return std::wstring(value, len);
}

class SystemUpdatePlatform : public IUpdatePlatform {
public:
    HRESULT Download(const std::wstring& url, const std::wstring& file) override {
        return ::URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, nullptr);
    }

    bool HasValidSignature(HANDLE file, const std::wstring& path) override {
        WINTRUST_FILE_INFO info{};
        info.cbStruct = sizeof info;
        info.pcwszFilePath = path.c_str();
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
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        ::WinVerifyTrust(noUi, &action, &data);
        return status == ERROR_SUCCESS;
    }

    Opened Open(const std::wstring& target) override {
        Opened opened;
        if (const auto log = Environment(qv::SHELL_OPEN_LOG)) {
            kit::UniqueFile out(::CreateFileW(log->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
            const std::wstring line = target + L"\n";
            DWORD written = 0;
            opened.ok = out && ::WriteFile(out.get(), line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)),
                                           &written, nullptr);
            return opened;
        }
        SHELLEXECUTEINFOW sei{};
        sei.cbSize = sizeof sei;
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

}  // namespace update
