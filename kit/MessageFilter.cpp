#include "kit/MessageFilter.h"

namespace kit {

void AllowMessageFromLowerIntegrity(UINT msg) {
    using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT, DWORD);
    // user32 stays loaded for the whole run, so the lookup is made once.
    static const auto filter = [] {
        HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<ChangeWindowMessageFilterFn>(
                            ::GetProcAddress(user32, "ChangeWindowMessageFilter"))
                      : nullptr;
    }();
    if (filter) filter(msg, 1 /* MSGFLT_ADD */);
}

}  // namespace kit
