// The system calls of the update check that reach outside the program: the
// download, the signature test and the shell's "open". Tests put a fake in
// their place.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/UpdateAddress.h"
#include "kit/Handle.h"

namespace update {

class IUpdatePlatform {
public:
    virtual ~IUpdatePlatform() = default;

    // Downloads the URL into the file, blocking; S_OK on success.
    virtual HRESULT Download(const std::wstring& url, const std::wstring& file) = 0;
    // Whether the open file carries a valid Authenticode signature.
    virtual bool HasValidSignature(HANDLE file, const std::wstring& path) = 0;

    struct Opened {
        bool ok = false;
        // The started program, when the shell started one.
        kit::UniqueHandle process;
    };
    // Opens a program or a page as a double click would.
    virtual Opened Open(const std::wstring& target) = 0;
};

// The real calls: urlmon, WinVerifyTrust and ShellExecuteEx. With the
// environment value qv::SHELL_OPEN_LOG set, "open" only appends the target to
// that file.
std::shared_ptr<IUpdatePlatform> MakeSystemUpdatePlatform();

// The addresses of the vendor's server, or of the test server that the
// environment names (see qv::UPDATE_SERVER_OVERRIDE).
qv::UpdateAddresses SystemUpdateAddresses();

// The daily test's timer period: 20 minutes, or the shorter one that the
// environment sets beside a test server (see qv::UPDATE_PERIOD_OVERRIDE).
unsigned SystemUpdateCheckPeriodMs();

}  // namespace update
