// Dialog base: runs a modal loop of our own over a dialog made from a
// resource or an in-memory template, and hands each message to a virtual
// HandleMessage that derived dialogs switch on.
#pragma once

#include <windows.h>

namespace kit {

class Dialog {
public:
    // A template of the executable's resources.
    explicit Dialog(UINT templateId);
    // A template in memory that outlives the dialog.
    explicit Dialog(const DLGTEMPLATE* tmpl);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the window, runs the loop until EndDialog, destroys the window.
    // -1 when the window could not be created.
    INT_PTR DoModal(HWND owner = nullptr);
    // Ends the modal loop; the window is destroyed when the loop returns.
    void EndDialog(INT_PTR result);
    HWND hwnd() const { return m_hwnd; }
    HWND Item(int id) const { return ::GetDlgItem(m_hwnd, id); }

    // Routes a message as the loop would; true when it must not be dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // WM_COMMAND; the base sends IDOK and IDCANCEL to OnOK and OnCancel.
    virtual bool OnCommand(WORD id, WORD code, HWND control);
    // Called for every message after WM_INITDIALOG. Return true with
    // `result` set when handled; false leaves it to the default processing.
    virtual bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The default processing of the message being handled now.
    LRESULT Default();

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    struct Current {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    UINT m_templateId = 0;
    const DLGTEMPLATE* m_template = nullptr;
    HWND m_hwnd = nullptr;
    WNDPROC m_defaultProc = nullptr;
    Current m_current{};
    bool m_ended = false;
    INT_PTR m_result = 0;
};

}  // namespace kit
