// What the task list learns from a program's executable file, kept from one
// refresh to the next: its description and the shell's icons of it. These
// are by far the slowest answers of a refresh (the shell and the version
// resource read the file each time), and they change only with the file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/TaskPlatform.h"

namespace qv {

class ProgramFacts {
public:
    explicit ProgramFacts(TaskPlatform& platform) : m_platform(platform) {}
    // Destroys every icon it holds.
    ~ProgramFacts();
    ProgramFacts(const ProgramFacts&) = delete;
    ProgramFacts& operator=(const ProgramFacts&) = delete;

    // The same answers as the platform's FileDescription and ShellIcon. A
    // program's facts are read again when its file's stamp has changed; the
    // stamp is checked once per refresh. A file without a stamp is asked
    // every time and its icons belong to the caller, as without this cache.
    std::wstring Description(const std::wstring& path);
    std::optional<IconId> ShellIcon(const std::wstring& path, bool small);

    // Ends a refresh: drops every program nobody asked about since the last
    // call (the programs no longer running) and destroys the icons of the
    // dropped programs and of files that changed.
    void EndRefresh();

    // Whether the icon is one of ours: the task list must not destroy it.
    bool Owns(IconId icon) const;
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        FileStamp stamp;
        unsigned checkedIn = 0;  // the refresh that last checked the stamp
        std::optional<std::wstring> description;
        std::optional<std::optional<IconId>> icons[2];  // [small]: not asked yet, or the shell's last answer
    };

    // The valid entry of path, or nullptr when the file has no stamp.
    Entry* Find(const std::wstring& path);
    void Retire(Entry& entry);

    TaskPlatform& m_platform;
    std::map<std::wstring, Entry> m_entries;
    // Icons of changed programs: a task of the list still shown may hold
    // them, so they go at the end of the refresh.
    std::vector<IconId> m_retired;
    unsigned m_refresh = 1;
};

}  // namespace qv
