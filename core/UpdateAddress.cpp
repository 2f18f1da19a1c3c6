#include "core/UpdateAddress.h"

#include <string_view>

#include "res/resource.h"

namespace qv {

namespace {

constexpr wchar_t kVendorServer[] = L"https://" QV_WEB_HOST;
constexpr wchar_t kVersionPath[] = L"/software/brinmoor/version.txt";
constexpr wchar_t kSetupPath[] = L"/download/Brinmoor-setup.exe";
constexpr wchar_t kProductPagePath[] = L"/software/brinmoor.html";

bool StartsWith(std::wstring_view s, std::wstring_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool IsLoopbackServer(const std::wstring& base) {
    std::wstring_view rest(base);
    bool schemeFound = false;
    for (std::wstring_view scheme : {L"http://", L"https://"}) {
        if (StartsWith(rest, scheme)) {
            rest.remove_prefix(scheme.size());
            schemeFound = true;
            break;
        }
    }
    if (!schemeFound) return false;
    bool hostFound = false;
    for (std::wstring_view host : {L"127.0.0.1", L"localhost"}) {
        if (StartsWith(rest, host)) {
            rest.remove_prefix(host.size());
            hostFound = true;
            break;
        }
    }
    if (!hostFound) return false;
    if (rest.empty()) return true;
    if (rest[0] != L':' || rest.size() < 2 || rest.size() > 6) return false;
    for (wchar_t c : rest.substr(1)) {
        if (c < L'0' || c > L'9') return false;
    }
    return true;
}

UpdateAddresses UpdateAddressesFor(const wchar_t* override) {
    const std::wstring base = override && IsLoopbackServer(override) ? std::wstring(override) : kVendorServer;
    return {base + kVersionPath, base + kSetupPath, base + kProductPagePath};
}

std::wstring FormatIntegers(const std::wstring& format, std::initializer_list<int> values) {
    std::wstring out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        const wchar_t spec = i + 1 < format.size() ? format[i + 1] : L'\0';
        if (c == L'%' && spec == L'%') {
            out += L'%';
            ++i;
        } else if (c == L'%' && (spec == L'd' || spec == L'i' || spec == L'u') && next != values.end()) {
            out += spec == L'u' ? std::to_wstring(static_cast<unsigned>(*next)) : std::to_wstring(*next);
            ++next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qv
