// Base for a child control that our own code takes over from a dialog
// template: the control's window procedure is replaced by one that hands
// each message to a virtual HandleMessage, with the control's own procedure
// as the default. Owner-draw messages that the dialog receives are reflected
// back to the control, so that a control draws itself.
#pragma once

#include <windows.h>

namespace kit {

// WM_DRAWITEM as reflected to the control itself (lParam: DRAWITEMSTRUCT*).
constexpr UINT WM_REFLECT_DRAWITEM = 0x2000 + WM_DRAWITEM;

class Control {
public:
    Control() = default;
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Takes over the control; false when it is no window or is taken already.
    // PreSubclassWindow runs first, while the control still has its own
    // procedure.
    bool Attach(HWND hwnd);
    // Gives the control its own procedure back.
    void Detach();
    HWND hwnd() const { return m_hwnd; }

protected:
    virtual void PreSubclassWindow() {}
    // Return true with `result` set when handled; false runs the default.
    virtual bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) { return false; }
    // The control's own processing of the message being handled now.
    LRESULT Default();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    WNDPROC m_defaultProc = nullptr;
    UINT m_msg = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
};

// For a dialog's WM_DRAWITEM: sends it on to the control that is to be drawn.
// True (with `result` set) when that control is one of ours.
bool ReflectDrawItem(LPARAM lParam, LRESULT& result);

}  // namespace kit
