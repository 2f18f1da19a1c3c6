// Where the update check looks: the vendor's server over HTTPS, or a
// loopback test server that the test set-up names in an environment value.
#pragma once

#include <string>

namespace qv {

// The environment value that points the update check at a test server. Only
// a loopback address is taken ("http://127.0.0.1:8080", "http://localhost:8080");
// anything else is ignored. It changes the server, never the checks made on
// what comes from it.
constexpr wchar_t UPDATE_SERVER_OVERRIDE[] = L"QUORVEX_TEST_UPDATE_SERVER";

// The environment value that makes "open" write its target, one a line, to
// the named file instead of starting it (tests read what would have opened).
constexpr wchar_t SHELL_OPEN_LOG[] = L"QUORVEX_TEST_OPEN_LOG";

struct UpdateAddresses {
    std::wstring versionFile;
    std::wstring setup;
    std::wstring productPage;
};

// The three addresses under the vendor's server, or under `override` when it
// names a loopback server (null or empty: no override).
UpdateAddresses UpdateAddressesFor(const wchar_t* override);

// Whether `base` is a scheme, a loopback host and an optional port, nothing more.
bool IsLoopbackServer(const std::wstring& base);

}  // namespace qv
