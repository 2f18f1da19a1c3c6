/*
 * Creates one tooltip control and adds or updates one tool per child window, keyed by the child's
 * handle under the owner that Create stored; SetText does nothing until Create has made the
 * control.
 */
#include "kit/ToolTip.h"

#include <commctrl.h>

namespace kit {

UniqueWindow CreateToolTipWindow() {
    // A topmost popup with no parent; TTS_NOPREFIX keeps ampersands as written and TTS_ALWAYSTIP
    // shows tips while the owner is inactive.
    return UniqueWindow(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr));
}

bool ToolTip::Create(HWND owner) {
    m_owner = owner;
    m_tip = CreateToolTipWindow();
    return static_cast<bool>(m_tip);
}

void ToolTip::SetText(HWND tool, const std::wstring& text) {
    if (!m_tip || !tool) return;
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // TTF_IDISHWND makes uId the child's handle, and TTF_SUBCLASS lets the control read the
    // child's mouse messages itself, so nothing has to relay them.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = m_owner;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    TOOLINFOW existing = ti;
    // Asking first keeps a second call for the same child from adding a duplicate tool.
    const bool known = ::SendMessageW(m_tip.get(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing)) != 0;
    ti.lpszText = const_cast<LPWSTR>(text.c_str());
    ::SendMessageW(m_tip.get(), known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace kit
