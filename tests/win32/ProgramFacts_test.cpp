// The program facts the task list keeps across refreshes, with real files,
// processes and shell icons. Under Wine GetGuiResources reads 0, so the
// icons are counted where the code makes and destroys them.
#include "tasks/TaskList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/win32/helpers/TaskWindowsProcess.h"

namespace {

// The real platform with a ledger of the icons it makes for the task list
// (the shell's and the newly loaded default small icon) and of every
// DestroyIcon asked of it.
class CountingPlatform : public Win32TaskPlatform {
public:
    std::optional<qv::IconId> ShellIcon(const std::wstring& path, bool small) override {
        std::optional<qv::IconId> icon = Win32TaskPlatform::ShellIcon(path, small);
        ++shellCalls[path];
        if (icon && *icon) Made(*icon);
        return icon;
    }
    std::wstring FileDescription(const std::wstring& path) override {
        ++descriptionReads[path];
        return Win32TaskPlatform::FileDescription(path);
    }
    qv::IconId DefaultIcon(bool small) override {
        qv::IconId icon = Win32TaskPlatform::DefaultIcon(small);
        if (small && icon) Made(icon);
        return icon;
    }
    void DestroyIcon(qv::IconId icon) override {
        if (live.erase(icon)) {
            ++destroyed;
        } else if (everMade.count(icon)) {
            ++destroyedTwice;
        }
        Win32TaskPlatform::DestroyIcon(icon);
    }

    std::map<std::wstring, int> shellCalls;
    std::map<std::wstring, int> descriptionReads;
    std::set<qv::IconId> live;
    std::set<qv::IconId> everMade;
    int made = 0;
    int destroyed = 0;
    int destroyedTwice = 0;

private:
    void Made(qv::IconId icon) {
        ++made;
        // A handle value comes back only after its icon was destroyed.
        EXPECT_TRUE(live.insert(icon).second);
        everMade.insert(icon);
    }
};

// A copy of the helper under a name of its own, deleted at the end.
class ProgramCopy {
public:
    explicit ProgramCopy(const wchar_t* name) {
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + name;
        m_ok = ::CopyFileW(TaskWindowsProcess::DefaultPath().c_str(), m_path.c_str(), FALSE) != 0;
    }
    ~ProgramCopy() { ::DeleteFileW(m_path.c_str()); }
    bool ok() const { return m_ok; }
    const std::wstring& path() const { return m_path; }

    // Moves the file's last-write time on by an hour per call.
    bool Touch() {
        kit::UniqueFile file(::CreateFileW(m_path.c_str(), FILE_WRITE_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        FILETIME written;
        if (!file || !::GetFileTime(file.get(), nullptr, nullptr, &written)) return false;
        ULARGE_INTEGER t{{written.dwLowDateTime, written.dwHighDateTime}};
        t.QuadPart += 36000000000ULL;
        written = {t.LowPart, t.HighPart};
        return ::SetFileTime(file.get(), nullptr, nullptr, &written) != 0;
    }

private:
    std::wstring m_path;
    bool m_ok = false;
};

const TASKINFO* TaskOf(const CTaskList& list, HWND owner) {
    for (const TASKINFO& task : list.m_arrTasks)
        if (task.hwndOwner == owner) return &task;
    return nullptr;
}

TEST(ProgramFactsWin32Test, KeptFactsFollowTheExecutableAndTheProcess) {
    ProgramCopy copy(L"qv_facts_program.exe");
    ASSERT_TRUE(copy.ok());
    CountingPlatform platform;
    {
        TaskWindowsProcess program;
        ASSERT_TRUE(program.Start(copy.path()));
        HWND window = program.Visible("Kept facts");
        ASSERT_TRUE(window);
        CTaskList list(platform);

        list.Refresh();
        const TASKINFO* task = TaskOf(list, window);
        ASSERT_TRUE(task);
        const HICON big = task->hIconBig, small = task->hIconSmall;
        EXPECT_EQ(list.m_arrApps.at(task->appIndex).description, L"Quorvex Task Test Windows");
        EXPECT_EQ(platform.descriptionReads[copy.path()], 1);
        const int shellCalls = platform.shellCalls[copy.path()];

        // Unchanged file: the same handles, the file not read again.
        list.Refresh();
        task = TaskOf(list, window);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->hIconBig, big);
        EXPECT_EQ(task->hIconSmall, small);
        EXPECT_EQ(list.m_arrApps.at(task->appIndex).description, L"Quorvex Task Test Windows");
        EXPECT_EQ(platform.descriptionReads[copy.path()], 1);
        EXPECT_EQ(platform.shellCalls[copy.path()], shellCalls);

        // A new write time: read again.
        ASSERT_TRUE(copy.Touch());
        list.Refresh();
        task = TaskOf(list, window);
        ASSERT_TRUE(task);
        EXPECT_EQ(platform.descriptionReads[copy.path()], 2);
        EXPECT_EQ(platform.shellCalls[copy.path()], 2 * shellCalls);
        // Where the window gives no icon of its own (another process's
        // window under Wine), the shell's new icons replace the old ones.
        if (shellCalls > 0) {
            EXPECT_NE(task->hIconBig, big);
            EXPECT_EQ(platform.live.count(ToIconId(big)), 0u);
        }

        // The program ends: its facts go at the next refresh.
        program.Command("quit");
        const int destroyedBefore = platform.destroyed;
        list.Refresh();
        EXPECT_EQ(TaskOf(list, window), nullptr);
        if (shellCalls > 0) {
            EXPECT_GT(platform.destroyed, destroyedBefore);
        }
        for (const TASKINFO& t : list.m_arrTasks) EXPECT_NE(list.m_arrApps.at(t.appIndex).path, copy.path());
    }
    EXPECT_TRUE(platform.live.empty());
    EXPECT_EQ(platform.destroyedTwice, 0);
}

// Two programs, one of which comes and goes, and a file that changes: over
// 1,000 refreshes each icon made is destroyed exactly once, and no more stay
// alive than the shown tasks need.
TEST(ProgramFactsWin32Test, EveryIconIsDestroyedOnceOver1000Refreshes) {
    ProgramCopy first(L"qv_facts_first.exe"), second(L"qv_facts_second.exe");
    ASSERT_TRUE(first.ok() && second.ok());
    TaskWindowsProcess a, b;
    ASSERT_TRUE(a.Start(first.path()) && b.Start(second.path()));
    HWND windowA = a.Visible("First program");
    HWND windowA2 = a.Visible("First program again");
    HWND windowB = b.Visible("Second program");
    ASSERT_TRUE(windowA && windowA2 && windowB);

    CountingPlatform platform;
    {
        CTaskList list(platform);
        for (int i = 0; i < 1000; ++i) {
            if (i % 100 == 50) ::ShowWindow(windowB, ::IsWindowVisible(windowB) ? SW_HIDE : SW_SHOWNA);
            if (i % 100 == 75) {
                ASSERT_TRUE(first.Touch());
            }
            list.Refresh();
            ASSERT_LE(platform.live.size(), 2 * list.m_arrTasks.size() + 4) << i;
            if (i % 2) list.Clear();  // as the switcher hides
        }
        // Ten new write times: eleven versions of the file, each asked once.
        const int calls = platform.shellCalls[first.path()];
        if (calls > 0) {
            EXPECT_EQ(calls, 22);
        }
    }
    EXPECT_EQ(platform.made, platform.destroyed);
    EXPECT_TRUE(platform.live.empty());
    EXPECT_EQ(platform.destroyedTwice, 0);
}

}  // namespace
