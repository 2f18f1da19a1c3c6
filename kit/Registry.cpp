/*
 * Opens and creates keys under HKEY_CURRENT_USER as UniqueKey handles, releasing the handle when
 * the call fails, and reads the clock in UTC.
 */
#include "kit/Registry.h"

#include "core/Options.h"

namespace kit {

UniqueKey OpenUserKey(const wchar_t* path, REGSAM access) {
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access, key.put()) != ERROR_SUCCESS) key.release();
    return key;
}

UniqueKey CreateProgramKey() {
    UniqueKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, qv::PROGRAM_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                          nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        key.release();
    }
    return key;
}

FILETIME NowUtc() {
    SYSTEMTIME st;
    ::GetSystemTime(&st);
    FILETIME ft{};
    ::SystemTimeToFileTime(&st, &ft);
    return ft;
}

}  // namespace kit
