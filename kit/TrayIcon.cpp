/*
 * Keeps one NOTIFYICONDATAW built by Create and hands copies of it to each shell call: NIM_ADD in
 * Add, NIM_DELETE in Hide, NIM_MODIFY for balloons. m_shown records that the icon should be shown,
 * whether or not the shell accepted it, which lets OnOwnerMessage add it again after a shell
 * restart. The stored data points at the icon held in m_icon, so that handle must outlive it.
 */
#include "kit/TrayIcon.h"

#include <algorithm>

#include "kit/MessageFilter.h"
#include "kit/ResourceManager.h"

namespace kit {
namespace {

template <size_t N>
void CopyCut(wchar_t (&dest)[N], const std::wstring& text) {
    // Copies at most N - 1 characters and always terminates: into a 128-character szTip, a
    // 200-character tip keeps its first 127.
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.c_str(), n, dest);
    dest[n] = L'\0';
}

}  // namespace

UINT TrayIcon::TaskbarCreatedMessage() {
    // Registered once per process; a failed registration gives 0, which OnOwnerMessage never
    // accepts.
    static const UINT msg = ::RegisterWindowMessageW(L"TaskbarCreated");
    return msg;
}

bool TrayIcon::Create(HWND owner, UINT callbackMessage, UINT iconId, const std::wstring& tip, UINT id) {
    // Takes out the icon of an earlier Create before its data and icon handle are replaced.
    Hide();
    m_icon.reset(static_cast<HICON>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                 LR_DEFAULTCOLOR)));
    m_data = NOTIFYICONDATAW{};
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = owner;
    m_data.uID = id;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_data.uCallbackMessage = callbackMessage;
    m_data.hIcon = m_icon.get();
    CopyCut(m_data.szTip, tip);
    // A program running with more rights than the shell would not hear the
    // shell's restart otherwise.
    AllowMessageFromLowerIntegrity(TaskbarCreatedMessage());
    // Set before Add, so a failed add while the shell is absent still counts as shown and is
    // retried on the restart broadcast.
    m_shown = true;
    return Add();
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW data = m_data;
    return ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void TrayIcon::Hide() {
    if (!m_shown) return;
    m_shown = false;
    NOTIFYICONDATAW data = m_data;
    // hWnd and uID identify the icon for NIM_DELETE; no other field is declared valid.
    data.uFlags = 0;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
}

bool TrayIcon::OnOwnerMessage(UINT msg) {
    if (msg != TaskbarCreatedMessage() || msg == 0) return false;
    // A hidden icon is not brought back, but the broadcast is still reported as handled.
    if (m_shown) Add();
    return true;
}

bool TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text, DWORD infoFlags, UINT timeoutMs,
                           HICON balloonIcon) {
    if (!m_shown) return false;
    NOTIFYICONDATAW data = m_data;
    // Only NIF_INFO, so the modify leaves the icon, tooltip and callback as they are.
    data.uFlags = NIF_INFO;
    CopyCut(data.szInfo, text);
    CopyCut(data.szInfoTitle, title);
    data.dwInfoFlags = infoFlags;
    data.uTimeout = timeoutMs;
    data.hBalloonIcon = balloonIcon;
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace kit
