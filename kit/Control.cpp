/*
 * Subclasses a window by swapping its GWLP_WNDPROC, keeping the object pointer in a window
 * property where the shared static WindowProc finds it. The message being handled is held in
 * members, which Default passes to the old procedure. Those members are saved and restored around
 * each HandleMessage, so a message sent while another is being handled does not overwrite the
 * outer one. On WM_NCDESTROY the old procedure is put back before the message goes on.
 */
#include "kit/Control.h"

namespace kit {
namespace {
constexpr wchar_t kSelfProp[] = L"kit.Control";
}

Control::~Control() { Detach(); }

bool Control::Attach(HWND hwnd) {
    // The property check refuses a window that another Control has already taken.
    if (m_hwnd || !::IsWindow(hwnd) || ::GetPropW(hwnd, kSelfProp)) return false;
    m_hwnd = hwnd;
    PreSubclassWindow();
    ::SetPropW(hwnd, kSelfProp, this);
    m_defaultProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    return true;
}

void Control::Detach() {
    if (!m_hwnd) return;
    if (::IsWindow(m_hwnd)) {
        ::RemovePropW(m_hwnd, kSelfProp);
        ::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defaultProc));
    }
    m_hwnd = nullptr;
}

LRESULT Control::Default() { return ::CallWindowProcW(m_defaultProc, m_hwnd, m_msg, m_wParam, m_lParam); }

LRESULT CALLBACK Control::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Control*>(::GetPropW(hwnd, kSelfProp));
    if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    // Read before Detach can run, so WM_NCDESTROY is still passed to the procedure that was in
    // place when it arrived.
    WNDPROC defaultProc = self->m_defaultProc;
    if (msg == WM_NCDESTROY) {
        self->Detach();
        return ::CallWindowProcW(defaultProc, hwnd, msg, wParam, lParam);
    }
    const UINT savedMsg = self->m_msg;
    const WPARAM savedW = self->m_wParam;
    const LPARAM savedL = self->m_lParam;
    self->m_msg = msg;
    self->m_wParam = wParam;
    self->m_lParam = lParam;
    LRESULT result = 0;
    const bool handled = self->HandleMessage(msg, wParam, lParam, result);
    self->m_msg = savedMsg;
    self->m_wParam = savedW;
    self->m_lParam = savedL;
    return handled ? result : ::CallWindowProcW(defaultProc, hwnd, msg, wParam, lParam);
}

// False when the item's control has no Control property, so the dialog handles it as usual.
// Otherwise result is the control's answer to the reflected message.
bool ReflectDrawItem(LPARAM lParam, LRESULT& result) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item || !::GetPropW(item->hwndItem, kSelfProp)) return false;
    result = ::SendMessageW(item->hwndItem, WM_REFLECT_DRAWITEM, 0, lParam);
    return true;
}

}  // namespace kit
