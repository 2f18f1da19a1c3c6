/*
 * Subclasses a button through comctl32's SetWindowSubclass so that a left press sends
 * DROPDOWN_PRESSED to the parent at once, keeping the button drawn as pushed while the parent
 * handles it.
 */
#include "kit/DropDownButton.h"

#include <commctrl.h>

namespace kit {
namespace {

constexpr UINT_PTR kSubclassId = 0x44524F50;  // 'DROP'

LRESULT CALLBACK DropDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    // Returning 0 here skips DefSubclassProc, so the button's own handling of the press does not
    // run.
    case WM_LBUTTONDBLCLK: {
        HWND parent = ::GetParent(hwnd);
        const int id = ::GetDlgCtrlID(hwnd);
        ::SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, DROPDOWN_PRESSED), reinterpret_cast<LPARAM>(hwnd));
        // The parent's handler may have run a menu loop that ended with the
        // button gone.
        if (::IsWindow(hwnd)) ::SendMessageW(hwnd, BM_SETSTATE, FALSE, 0);
        return 0;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hwnd, DropDownProc, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace

bool MakeDropDownButton(HWND button) {
    // A null button returns false without calling SetWindowSubclass.
    return button && ::SetWindowSubclass(button, DropDownProc, kSubclassId, 0) != FALSE;
}

}  // namespace kit
