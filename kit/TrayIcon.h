// The program's icon in the notification area. It reports every mouse event
// on the icon to its owner window as the owner's callback message, with the
// icon's id in wParam and the mouse message (WM_LBUTTONUP, WM_RBUTTONUP, ...)
// in lParam. When the shell restarts (after a crash of the taskbar, say) it
// forgets every icon and broadcasts "TaskbarCreated"; the owner hands its
// messages to OnOwnerMessage, which adds the icon again then.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "kit/Handle.h"

namespace kit {

class TrayIcon {
public:
    static constexpr UINT kDefaultId = 1;

    TrayIcon() = default;
    ~TrayIcon() { Hide(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon (resource `iconId` of the executable at the small icon
    // size) with the tooltip. The icon counts as shown even when the shell
    // is not there yet: it is added as soon as the shell announces itself.
    bool Create(HWND owner, UINT callbackMessage, UINT iconId, const std::wstring& tip, UINT id = kDefaultId);
    // Takes the icon out of the notification area.
    void Hide();
    bool IsShown() const { return m_shown; }

    // True when `msg` was the shell's restart broadcast (the icon is then
    // added again); false for every other message.
    bool OnOwnerMessage(UINT msg);

    // A balloon over the icon. Title and text are cut to what the shell
    // takes (63 and 255 characters); `balloonIcon` is copied by the shell
    // and stays the caller's.
    bool ShowBalloon(const std::wstring& title, const std::wstring& text, DWORD infoFlags, UINT timeoutMs,
                     HICON balloonIcon);

    // The registered "TaskbarCreated" message.
    static UINT TaskbarCreatedMessage();

private:
    bool Add();

    NOTIFYICONDATAW m_data{};
    UniqueIcon m_icon;
    bool m_shown = false;
};

}  // namespace kit
