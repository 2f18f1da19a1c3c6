/*
 * Builds the update check's three addresses from one base: the vendor's server, unless the
 * override passes IsLoopbackServer's strict match of scheme, loopback host and optional port.
 */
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
    // The scheme is compared case-sensitively.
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
    // After the host only the end or a port may follow, so "localhost.x" or a path is rejected.
    if (!hostFound) return false;
    if (rest.empty()) return true;
    // A colon plus one to five characters, all digits; ":8080" is length 5. The port's value is
    // not range-checked.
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

}  // namespace qv
