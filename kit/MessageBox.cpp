#include "kit/MessageBox.h"

#include "kit/ResourceManager.h"

namespace kit {

namespace {
constexpr UINT IDS_APP_TITLE = 57344;
}

std::wstring AppTitle() {
    // Read from the executable itself: a language file never renames the program.
    static const std::wstring title = [] {
        std::wstring t = ResourceManager().LoadString(IDS_APP_TITLE);
        return t.empty() ? std::wstring(L"Quorvex") : t;
    }();
    return title;
}

int AppMessageBox(const std::wstring& text, UINT type, HWND owner) {
    return ::MessageBoxW(owner, text.c_str(), AppTitle().c_str(), type);
}

}  // namespace kit
