// A file of the temporary folder that is removed when its owner goes, on
// every path, unless it is kept on purpose.
#pragma once

#include <string>
#include <utility>

namespace update {

class TempFile {
public:
    TempFile() = default;
    explicit TempFile(std::wstring path) : m_path(std::move(path)) {}
    ~TempFile() { Remove(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    TempFile(TempFile&& o) noexcept : m_path(o.Keep()) {}
    TempFile& operator=(TempFile&& o) noexcept;

    // A new, empty, uniquely named file in the temporary folder whose name
    // starts with `prefix`; an empty owner when none can be made.
    static TempFile Create(const wchar_t* prefix);

    explicit operator bool() const { return !m_path.empty(); }
    const std::wstring& path() const { return m_path; }
    // Gives the file up: it is no longer removed.
    std::wstring Keep() { return std::exchange(m_path, std::wstring()); }

private:
    void Remove();
    std::wstring m_path;
};

}  // namespace update
