/*
 * Runs a modal dialog with a message loop of its own: the template is created modeless, the owner
 * is disabled meanwhile, and the loop runs until EndDialog sets m_ended. The dialog procedure acts
 * only on WM_INITDIALOG. There it records the window, stores the object in a property and puts
 * WindowProc in front of the dialog manager's procedure, so every later message reaches
 * HandleMessage first. The message being handled is kept in m_current and saved and restored
 * around each call, so Default forwards the right one.
 */
#include "kit/Dialog.h"

#include "kit/ResourceManager.h"

namespace kit {
namespace {
constexpr wchar_t kSelfProp[] = L"kit.Dialog";
}

Dialog::Dialog(UINT templateId) : m_templateId(templateId) {}
Dialog::Dialog(const DLGTEMPLATE* tmpl) : m_template(tmpl) {}

// m_hwnd is already null after DoModal returns, because WM_NCDESTROY clears it, so this only
// destroys a window that still exists.
Dialog::~Dialog() {
    if (m_hwnd) ::DestroyWindow(m_hwnd);
}

INT_PTR Dialog::DoModal(HWND owner) {
    const DLGTEMPLATE* tmpl = m_template;
    if (!tmpl) {
        // The resource is searched for in the module that ResourceModule returns. A failure at any
        // step leaves tmpl null, and DoModal returns -1.
        HRSRC res = ::FindResourceW(ResourceModule(), MAKEINTRESOURCEW(m_templateId),
                                    reinterpret_cast<LPCWSTR>(RT_DIALOG));
        HGLOBAL data = res ? ::LoadResource(ResourceModule(), res) : nullptr;
        tmpl = data ? static_cast<const DLGTEMPLATE*>(::LockResource(data)) : nullptr;
    }
    if (!tmpl) return -1;

    // The owner is disabled, and enabled again afterwards, only when it was enabled, so an owner
    // that was already disabled stays disabled.
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    m_ended = false;
    m_result = 0;
    // WM_INITDIALOG arrives, with this as its lParam, before the call returns, so m_hwnd is
    // already set when ShowWindow below uses it.
    HWND hwnd = ::CreateDialogIndirectParamW(ResourceModule(), tmpl, owner, DialogProc,
                                             reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
        return -1;
    }

    // Like a system modal dialog, the window is shown when the loop first
    // finds its queue empty, unless it ended before that.
    bool shown = false;
    MSG msg;
    while (!m_ended) {
        // PM_NOREMOVE only looks at the queue: the first time it finds the queue empty, the window
        // is shown and the loop goes round again.
        if (!shown && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            shown = true;
            ::ShowWindow(m_hwnd, SW_SHOWNORMAL);
            continue;
        }
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // A WM_QUIT taken here is posted again so that the enclosing loop also sees it and
            // ends. A result below 0 is a GetMessage error and ends the loop without posting.
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (m_hwnd) ::DestroyWindow(m_hwnd);
    return m_result;
}

void Dialog::EndDialog(INT_PTR result) {
    m_result = result;
    m_ended = true;
    // The WM_NULL wakes a GetMessage that is waiting, so the loop checks m_ended without waiting
    // for another message.
    if (m_hwnd) ::PostMessageW(m_hwnd, WM_NULL, 0, 0);
}

BOOL Dialog::PreTranslateMessage(MSG* msg) {
    if (!m_hwnd || !msg->hwnd) return FALSE;
    // Only messages for the dialog or its children get dialog keyboard handling; messages for any
    // other window are dispatched normally.
    if (msg->hwnd != m_hwnd && !::IsChild(m_hwnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hwnd, msg);
}

bool Dialog::OnCommand(WORD id, WORD code, HWND control) {
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool Dialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_COMMAND) {
        result = 0;
        // Returning false leaves the command to the dialog manager's default processing.
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    }
    return false;
}

LRESULT Dialog::Default() {
    return ::CallWindowProcW(m_defaultProc, m_hwnd, m_current.msg, m_current.wParam, m_current.lParam);
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // FALSE tells the dialog manager to handle every other message itself.
    if (msg != WM_INITDIALOG) return FALSE;
    auto* self = reinterpret_cast<Dialog*>(lParam);
    self->m_hwnd = hwnd;
    ::SetPropW(hwnd, kSelfProp, self);
    // Our own window procedure in front of the dialog manager's, so that a
    // handler can run the default processing before its own work.
    self->m_defaultProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    Current saved = self->m_current;
    self->m_current = {msg, wParam, lParam};
    BOOL focus = self->OnInitDialog();
    self->m_current = saved;
    // OnInitDialog's value goes straight back to the dialog manager, for which TRUE means it sets
    // the focus itself.
    return focus;
}

LRESULT CALLBACK Dialog::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Dialog*>(::GetPropW(hwnd, kSelfProp));
    if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    WNDPROC defaultProc = self->m_defaultProc;
    // The property is removed and the old procedure put back on the last message, so no message
    // reaches this object after the window is gone.
    if (msg == WM_NCDESTROY) {
        ::RemovePropW(hwnd, kSelfProp);
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc));
        self->m_hwnd = nullptr;
        return ::CallWindowProcW(defaultProc, hwnd, msg, wParam, lParam);
    }
    Current saved = self->m_current;
    self->m_current = {msg, wParam, lParam};
    LRESULT result = 0;
    bool handled = self->HandleMessage(msg, wParam, lParam, result);
    self->m_current = saved;
    return handled ? result : ::CallWindowProcW(defaultProc, hwnd, msg, wParam, lParam);
}

}  // namespace kit
