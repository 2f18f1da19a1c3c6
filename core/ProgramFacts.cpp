#include "core/ProgramFacts.h"

#include <algorithm>

namespace qv {

ProgramFacts::~ProgramFacts() {
    for (auto& [path, entry] : m_entries) Retire(entry);
    for (IconId icon : m_retired) m_platform.DestroyIcon(icon);
}

void ProgramFacts::Retire(Entry& entry) {
    for (auto& icon : entry.icons) {
        if (icon && *icon && **icon && std::find(m_retired.begin(), m_retired.end(), **icon) == m_retired.end())
            m_retired.push_back(**icon);
        icon.reset();
    }
}

ProgramFacts::Entry* ProgramFacts::Find(const std::wstring& path) {
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->second.checkedIn == m_refresh) return &it->second;

    const std::optional<FileStamp> stamp = m_platform.FileStampOf(path);
    if (!stamp) {
        if (it != m_entries.end()) {
            Retire(it->second);
            m_entries.erase(it);
        }
        return nullptr;
    }
    if (it == m_entries.end()) {
        it = m_entries.emplace(path, Entry{}).first;
    } else if (it->second.stamp != *stamp) {
        Retire(it->second);
        it->second = Entry{};
    }
    it->second.stamp = *stamp;
    it->second.checkedIn = m_refresh;
    return &it->second;
}

std::wstring ProgramFacts::Description(const std::wstring& path) {
    Entry* entry = Find(path);
    if (!entry) return m_platform.FileDescription(path);
    if (!entry->description) entry->description = m_platform.FileDescription(path);
    return *entry->description;
}

std::optional<IconId> ProgramFacts::ShellIcon(const std::wstring& path, bool small) {
    Entry* entry = Find(path);
    if (!entry) return m_platform.ShellIcon(path, small);
    auto& icon = entry->icons[small];
    // A failed shell call is asked again next time, as it would be without
    // the cache: it may have been short of resources.
    if (!icon || !*icon) icon = m_platform.ShellIcon(path, small);
    return *icon;
}

void ProgramFacts::EndRefresh() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.checkedIn == m_refresh) {
            ++it;
            continue;
        }
        Retire(it->second);
        it = m_entries.erase(it);
    }
    // No task of this refresh holds a retired icon: a changed file's icons
    // are retired before the refresh hands out its new ones, and the tasks of
    // the refresh before were let go of when this one began.
    for (IconId icon : m_retired) m_platform.DestroyIcon(icon);
    m_retired.clear();
    ++m_refresh;
}

bool ProgramFacts::Owns(IconId icon) const {
    if (!icon) return false;
    if (std::find(m_retired.begin(), m_retired.end(), icon) != m_retired.end()) return true;
    return std::any_of(m_entries.begin(), m_entries.end(), [icon](const auto& item) {
        for (const auto& held : item.second.icons)
            if (held && *held && **held == icon) return true;
        return false;
    });
}

}  // namespace qv
