#include "update/TempFile.h"

#include <windows.h>

namespace update {

TempFile& TempFile::operator=(TempFile&& o) noexcept {
    if (this != &o) {
        Remove();
        m_path = o.Keep();
    }
    return *this;
}

TempFile TempFile::Create(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH];
    const DWORD len = ::GetTempPathW(MAX_PATH, folder);
    if (len == 0 || len >= MAX_PATH) return TempFile();
    wchar_t name[MAX_PATH];
    if (!::GetTempFileNameW(folder, prefix, 0, name)) return TempFile();
    return TempFile(name);
}

void TempFile::Remove() {
    // A file that cannot go (still open elsewhere) is left to the system's
    // clean-up of the temporary folder; the check goes on either way.
    if (!m_path.empty()) ::DeleteFileW(m_path.c_str());
    m_path.clear();
}

}  // namespace update
