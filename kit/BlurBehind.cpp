/*
 * Looks up SetWindowCompositionAttribute in user32 at run time and, when it exists, passes it an
 * accent policy that asks for blur behind the window. The return value says whether that call
 * reported success.
 */
#include "kit/BlurBehind.h"

namespace kit {
namespace {

// The undocumented records behind SetWindowCompositionAttribute.
struct AccentPolicy {
    int state;
    int flags;
    int gradientColor;
    int animationId;
};
struct WindowCompositionAttribData {
    DWORD attribute;
    PVOID data;
    SIZE_T size;
};
using SetWindowCompositionAttributeFn = BOOL(WINAPI*)(HWND, WindowCompositionAttribData*);
constexpr DWORD WCA_ACCENT_POLICY = 19;
constexpr int ACCENT_ENABLE_BLURBEHIND = 3;
constexpr int ACCENT_FLAGS = 0x1E0;

}  // namespace

bool EnableBlurBehind(HWND hwnd) {
    // The function is called before FreeLibrary releases this reference to the module.
    HMODULE user32 = ::LoadLibraryW(L"user32.dll");
    if (!user32) return false;
    auto set = reinterpret_cast<SetWindowCompositionAttributeFn>(
        ::GetProcAddress(user32, "SetWindowCompositionAttribute"));
    bool ok = false;
    if (set) {
        AccentPolicy accent{ACCENT_ENABLE_BLURBEHIND, ACCENT_FLAGS, 0, 0};
        // The size field tells the call how many bytes the accent record pointed to by data holds.
        WindowCompositionAttribData data{WCA_ACCENT_POLICY, &accent, sizeof(accent)};
        ok = set(hwnd, &data) != FALSE;
    }
    ::FreeLibrary(user32);
    return ok;
}

}  // namespace kit
