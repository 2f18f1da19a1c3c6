// The update check: a worker that fetches the version file from the
// product's server and posts the result to a window, and the download and
// start of a newer setup once the user has agreed.
#pragma once

#include <windows.h>

#include <memory>

#include "core/UpdateAddress.h"
#include "kit/Handle.h"
#include "update/UpdatePlatform.h"

namespace update {

class UpdateCheck {
public:
    explicit UpdateCheck(std::shared_ptr<IUpdatePlatform> platform = MakeSystemUpdatePlatform(),
                         qv::UpdateAddresses addresses = SystemUpdateAddresses());
    // Never waits for a worker: one blocked in a download ends with the process.
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // Starts a worker that posts qv::WM_UPDATE_RESULT to `notify` when the
    // server has a newer version or, when `interactive`, whatever it has.
    // False when the request is dropped because a check still runs (or its
    // result waits to be handled), or when no thread could be started.
    bool Start(HWND notify, bool interactive);
    bool IsBusy() const;

    // Whether a WM_UPDATE_RESULT with these parameters is the result this
    // check's worker posted and nobody took yet; the result is taken. Anyone
    // can post the message, so the handler acts only on this answer.
    bool TakeResult(WPARAM wParam, LPARAM lParam);

    // Downloads the setup into the temporary folder and starts it when it
    // carries a valid signature; otherwise opens the product page. Blocks
    // until the download ends. Returns what was opened, empty for nothing.
    std::wstring DownloadAndStartSetup();


private:
    struct Job;
    static unsigned __stdcall UpdateCheckThreadProc(void* param);
    static void RunCheck(Job& job);

    std::shared_ptr<IUpdatePlatform> m_platform;
    qv::UpdateAddresses m_addresses;
    kit::UniqueHandle m_hUpdateThread;
    std::shared_ptr<Job> m_job;
};

}  // namespace update
