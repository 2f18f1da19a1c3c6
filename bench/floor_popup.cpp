// The floor of any switcher, for bench_show: a bare program with an
// already-created popup. Asked to show, it makes one bare pass over the
// top-level windows (EnumWindows with InternalGetWindowText, what any
// switcher must at least read), then shows the popup and takes the
// foreground. Messages to its popup (class "QuorvexFloorPopup"):
//   WM_APP + 1  enumerate, ShowWindow, SetForegroundWindow
//   WM_APP + 2  hide
//   WM_CLOSE    end
#include <windows.h>

namespace {

constexpr UINT WM_FLOOR_SHOW = WM_APP + 1;
constexpr UINT WM_FLOOR_HIDE = WM_APP + 2;

BOOL CALLBACK ReadTitle(HWND hwnd, LPARAM lParam) {
    wchar_t text[256];
    *reinterpret_cast<int*>(lParam) += ::InternalGetWindowText(hwnd, text, 256);
    return TRUE;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_FLOOR_SHOW: {
        int characters = 0;
        ::EnumWindows(ReadTitle, reinterpret_cast<LPARAM>(&characters));
        ::ShowWindow(hwnd, SW_SHOW);
        ::SetForegroundWindow(hwnd);
        return characters;
    }
    case WM_FLOOR_HIDE:
        ::ShowWindow(hwnd, SW_HIDE);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int main() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PopupProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"QuorvexFloorPopup";
    if (!::RegisterClassExW(&wc)) return 1;
    // The switcher's size and band: a topmost popup in the middle of the screen.
    HWND popup = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"Floor", WS_POPUP | WS_BORDER,
                                   340, 262, 600, 500, nullptr, nullptr, instance, nullptr);
    if (!popup) return 1;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
