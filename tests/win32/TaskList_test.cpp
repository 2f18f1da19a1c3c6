#include "tasks/TaskList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "core/TaskIcons.h"
#include "kit/ResourceManager.h"
#include "tests/win32/PumpUntil.h"
#include "tests/win32/helpers/TaskWindowsProcess.h"

namespace {

const DWORD kPlainStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
const DWORD kPopupStyle = WS_POPUP | WS_CAPTION | WS_VISIBLE;

std::vector<const TASKINFO*> TasksOf(const CTaskList& list, DWORD pid) {
    std::vector<const TASKINFO*> tasks;
    for (const TASKINFO& task : list.m_arrTasks)
        if (task.dwProcessId == pid) tasks.push_back(&task);
    return tasks;
}

int IndexOfOwner(const CTaskList& list, HWND owner) {
    for (size_t i = 0; i < list.m_arrTasks.size(); ++i)
        if (list.m_arrTasks[i].hwndOwner == owner) return static_cast<int>(i);
    return -1;
}

std::vector<HWND> WindowsOf(const TASKINFO& task) { return std::vector<HWND>(task.hwnds, task.hwnds + task.nWindows); }

bool IsForeground(HWND hwnd) { return ::GetForegroundWindow() == hwnd; }
bool IsRestoredForeground(HWND hwnd) { return !::IsIconic(hwnd) && ::GetForegroundWindow() == hwnd; }

bool SamePath(const std::wstring& a, const std::wstring& b) { return ::lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// The real platform, keeping a record of every WM_GETICON asked of one
// window and what came of it: a hung window's cost shows as the sends it
// was given, whatever the machine's speed.
class IconSendRecorder : public Win32TaskPlatform {
public:
    explicit IconSendRecorder(HWND watched = nullptr) : m_watched(ToWindowId(watched)) {}

    void Watch(HWND hwnd) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watched = ToWindowId(hwnd);
        m_replies.clear();
    }
    std::vector<qv::IconReply> Replies() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_replies;
    }

    qv::IconReply SendGetIcon(qv::WindowId hwnd, qv::IconKind kind) override {
        const qv::IconReply reply = Win32TaskPlatform::SendGetIcon(hwnd, kind);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (hwnd == m_watched) m_replies.push_back(reply);
        return reply;
    }

private:
    std::mutex m_mutex;
    qv::WindowId m_watched;
    std::vector<qv::IconReply> m_replies;
};

// One send, which the window did not answer, and none after it.
testing::AssertionResult AskedOnceAndTimedOut(const std::vector<qv::IconReply>& replies) {
    if (replies.size() != 1)
        return testing::AssertionFailure() << replies.size() << " WM_GETICON sends instead of one";
    if (replies[0].sent || !replies[0].hung)
        return testing::AssertionFailure() << "the one send did not time out (sent " << replies[0].sent
                                           << ", hung " << replies[0].hung << ")";
    return testing::AssertionSuccess();
}

class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_helper.Start()); }

    TaskWindowsProcess m_helper;
    CTaskList m_list;
};

TEST_F(TaskListTest, GroupsWindowsByOwnerRootInZOrder) {
    HWND alpha = m_helper.Visible("Alpha");
    HWND dialog = m_helper.Window("Main", kPopupStyle, 0, alpha, "Alpha dialog");
    HWND appDialog = m_helper.Window("Main", kPopupStyle, WS_EX_APPWINDOW, alpha, "Alpha app dialog");
    HWND tool = m_helper.Window("Main", kPlainStyle, WS_EX_TOOLWINDOW, nullptr, "Tool");
    HWND hidden = m_helper.Window("Main", WS_OVERLAPPEDWINDOW, 0, nullptr, "Hidden root");
    HWND popup = m_helper.Window("Main", kPopupStyle, 0, hidden, "");
    HWND beta = m_helper.Visible("Beta");
    ASSERT_TRUE(alpha && dialog && appDialog && tool && hidden && popup && beta);

    m_list.Refresh();
    std::vector<const TASKINFO*> tasks = TasksOf(m_list, m_helper.Pid());
    ASSERT_EQ(tasks.size(), 3u);
    // Newest windows are on top.
    EXPECT_EQ(tasks[0]->hwndOwner, beta);
    EXPECT_EQ(tasks[0]->title, L"Beta");
    EXPECT_EQ(tasks[1]->hwndOwner, hidden);
    EXPECT_EQ(WindowsOf(*tasks[1]), std::vector<HWND>{popup});
    EXPECT_EQ(tasks[1]->title, L"Hidden root");
    EXPECT_EQ(tasks[2]->hwndOwner, alpha);
    EXPECT_EQ(WindowsOf(*tasks[2]), (std::vector<HWND>{appDialog, dialog, alpha}));
    EXPECT_EQ(tasks[2]->title, L"Alpha");
    for (const TASKINFO* task : tasks) {
        EXPECT_FALSE(task->bGhost);
        EXPECT_EQ(task->monitorIndex, -1);
        // Other processes' icons come from the shell under Wine, from the
        // window itself on Windows; either way the task has both.
        EXPECT_NE(task->hIconBig, nullptr);
        EXPECT_NE(task->hIconSmall, nullptr);
    }

    m_list.Clear();
    EXPECT_TRUE(m_list.m_arrTasks.empty());
    EXPECT_TRUE(m_list.m_arrApps.empty());
    EXPECT_TRUE(m_list.m_arrMonitors.empty());
}

TEST_F(TaskListTest, GhostTakesOverTheHungApplicationsTask) {
    TaskWindowsProcess ghostHost;
    ASSERT_TRUE(ghostHost.Start());
    HWND hung = m_helper.Visible("Editor");
    HWND ghost = ghostHost.Window("Ghost", kPlainStyle, 0, nullptr, "Editor (Not Responding)");
    ASSERT_TRUE(hung && ghost);

    m_list.Refresh();
    EXPECT_EQ(IndexOfOwner(m_list, hung), -1);
    int index = IndexOfOwner(m_list, ghost);
    ASSERT_GE(index, 0);
    const TASKINFO& task = m_list.m_arrTasks[index];
    EXPECT_EQ(task.dwProcessId, m_helper.Pid());
    EXPECT_FALSE(task.bGhost);
    EXPECT_EQ(task.title, L"Editor (Not Responding)");
    EXPECT_EQ(WindowsOf(task), std::vector<HWND>{ghost});
}

TEST_F(TaskListTest, OwnProcessWindowsAreNeverTasks) {
    kit::UniqueWindow own(::CreateWindowExW(0, L"STATIC", L"Own window", kPlainStyle, 10, 10, 200, 100, nullptr,
                                            nullptr, nullptr, nullptr));
    ASSERT_TRUE(own);
    HWND foreign = m_helper.Visible("Owned by the test", own.get());
    ASSERT_TRUE(foreign);

    m_list.Refresh();
    for (const TASKINFO& task : m_list.m_arrTasks) {
        EXPECT_NE(task.dwProcessId, ::GetCurrentProcessId());
        EXPECT_NE(task.hwndOwner, own.get());
        for (HWND hwnd : WindowsOf(task)) EXPECT_NE(hwnd, foreign);
    }
}

TEST_F(TaskListTest, DescribesApplications) {
    ASSERT_TRUE(m_helper.Visible("Described"));
    m_list.Refresh();
    std::vector<const TASKINFO*> tasks = TasksOf(m_list, m_helper.Pid());
    ASSERT_EQ(tasks.size(), 1u);
    const APPINFO& app = m_list.m_arrApps.at(tasks[0]->appIndex);
    EXPECT_TRUE(SamePath(app.path, m_helper.Path())) << std::string(app.path.begin(), app.path.end());
    EXPECT_EQ(app.description, L"Quorvex Task Test Windows");

    // Without QueryFullProcessImageNameW the path comes from the module list.
    m_list.Clear();
    PFN_QUERY_FULL_PROCESS_IMAGE_NAME saved = g_pfnQueryFullProcessImageName;
    g_pfnQueryFullProcessImageName = nullptr;
    int index = m_list.FindOrAddApp(m_helper.Pid());
    g_pfnQueryFullProcessImageName = saved;
    ASSERT_EQ(index, 0);
    EXPECT_TRUE(SamePath(m_list.m_arrApps[0].path, m_helper.Path()));
    EXPECT_EQ(m_list.m_arrApps[0].description, L"Quorvex Task Test Windows");

    // Processes that cannot be opened share one nameless entry.
    int unknown = m_list.FindOrAddApp(0xFFFFFFF0);
    EXPECT_EQ(m_list.FindOrAddApp(0xFFFFFFF4), unknown);
    EXPECT_EQ(m_list.m_arrApps.at(unknown).path, L"");
    EXPECT_EQ(m_list.m_arrApps.at(unknown).description, kit::ResString(8000));
}

TEST(Win32TaskPlatformTest, FileDescriptionIsEmptyWithoutVersionResource) {
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
    ASSERT_NE(::GetTempFileNameW(folder, L"qv", 0, file), 0u);
    {
        std::ofstream(file) << "MZ not really a program";
    }
    Win32TaskPlatform platform;
    EXPECT_EQ(platform.FileDescription(file), L"");
    EXPECT_EQ(platform.FileDescription(std::wstring(folder) + L"no such file.exe"), L"");
    ::DeleteFileW(file);
}

// Windows of this process answer WM_GETICON under Wine too, so the message
// and class paths are seen here with real calls.
class WindowIconsTest : public ::testing::Test {
public:
    void SetUp() override {
        m_classBig.reset(MakeIcon(32));
        m_classSmall.reset(MakeIcon(16));
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = m_instance;
        wc.hIcon = m_classBig.get();
        wc.hIconSm = m_classSmall.get();
        wc.lpszClassName = kClass;
        ASSERT_TRUE(::RegisterClassExW(&wc));
    }
    void TearDown() override { ::UnregisterClassW(kClass, m_instance); }

    HICON MakeIcon(int size) {
        std::vector<BYTE> andMask(size * size / 8, 0xFF), xorMask(size * size / 8, 0);
        return ::CreateIcon(m_instance, size, size, 1, 1, andMask.data(), xorMask.data());
    }
    HWND MakeWindow() {
        return ::CreateWindowExW(0, kClass, L"Icons", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 m_instance, nullptr);
    }

    static constexpr const wchar_t* kClass = L"QuorvexIconTest";
    HINSTANCE m_instance = ::GetModuleHandleW(nullptr);
    kit::UniqueIcon m_classBig, m_classSmall;
};

TEST_F(WindowIconsTest, OwnIconsFirstThenClassIcons) {
    kit::UniqueWindow window(MakeWindow());
    ASSERT_TRUE(window);
    HICON big = nullptr, small = nullptr;
    GetWindowIcons(window.get(), L"", &big, &small);
    EXPECT_EQ(big, m_classBig.get());
    EXPECT_EQ(small, m_classSmall.get());

    kit::UniqueIcon ownBig(MakeIcon(32)), ownSmall(MakeIcon(16));
    ::SendMessageW(window.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ownBig.get()));
    ::SendMessageW(window.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ownSmall.get()));
    GetWindowIcons(window.get(), L"", &big, &small);
    EXPECT_EQ(big, ownBig.get());
    EXPECT_EQ(small, ownSmall.get());
}

// A window whose thread stops pumping: the first request times out and no
// second one is sent, so the class icon serves for both sizes.
TEST_F(WindowIconsTest, HungWindowIsAskedOnce) {
    struct Frozen {
        WindowIconsTest* test;
        HWND hwnd = nullptr;
        kit::UniqueHandle ready{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        kit::UniqueHandle release{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    } frozen{this};
    kit::UniqueHandle thread(::CreateThread(
        nullptr, 0,
        [](void* param) -> DWORD {
            auto* f = static_cast<Frozen*>(param);
            f->hwnd = f->test->MakeWindow();
            ::SetEvent(f->ready.get());
            ::WaitForSingleObject(f->release.get(), INFINITE);
            ::DestroyWindow(f->hwnd);
            return 0;
        },
        &frozen, 0, nullptr));
    ASSERT_TRUE(thread);
    ASSERT_EQ(::WaitForSingleObject(frozen.ready.get(), 5000), WAIT_OBJECT_0);

    IconSendRecorder platform(frozen.hwnd);
    const qv::TaskIcons icons = qv::GetWindowIcons(platform, ToWindowId(frozen.hwnd), L"");
    ::SetEvent(frozen.release.get());
    ::WaitForSingleObject(thread.get(), 5000);

    EXPECT_TRUE(AskedOnceAndTimedOut(platform.Replies()));
    EXPECT_EQ(ToHicon(icons.big), m_classBig.get());
    EXPECT_EQ(ToHicon(icons.small), m_classBig.get());
}

TEST_F(TaskListTest, ActivationBringsTheTaskToTheFront) {
    HWND first = m_helper.Visible("First");
    HWND second = m_helper.Visible("Second");
    ASSERT_TRUE(first && second);

    m_list.Refresh();
    EXPECT_TRUE(m_list.ActivateTask(IndexOfOwner(m_list, first)));
    EXPECT_TRUE(PumpUntil([&] { return IsForeground(first); }));

    ::ShowWindow(second, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(second));
    m_list.Refresh();
    int index = IndexOfOwner(m_list, second);
    ASSERT_GE(index, 0);
    EXPECT_EQ(m_list.GetTaskMonitor(index), 0);
    EXPECT_TRUE(m_list.ActivateTask(index));
    EXPECT_TRUE(PumpUntil([&] { return IsRestoredForeground(second); }));

    // A task whose windows are all hidden has nothing to activate.
    ::ShowWindow(first, SW_HIDE);
    EXPECT_FALSE(m_list.ActivateTask(IndexOfOwner(m_list, first)));

    const int count = static_cast<int>(m_list.m_arrTasks.size());
    for (int bad : {-1, count}) {
        EXPECT_FALSE(m_list.ActivateTask(bad));
        EXPECT_EQ(m_list.GetTaskMonitor(bad), 0);
    }
}

TEST_F(TaskListTest, HungWindowCostsAtMostOneTimeout) {
    HWND frozen = m_helper.Visible("Frozen");
    ASSERT_TRUE(frozen);
    IconSendRecorder platform;
    CTaskList list(platform);
    // The helper stops pumping as soon as it has answered.
    ASSERT_TRUE(m_helper.Hang());

    platform.Watch(frozen);
    list.Refresh();
    EXPECT_TRUE(AskedOnceAndTimedOut(platform.Replies()));
    int index = IndexOfOwner(list, frozen);
    ASSERT_GE(index, 0);
    EXPECT_EQ(list.m_arrTasks[index].title, L"Frozen");
    EXPECT_NE(list.m_arrTasks[index].hIconBig, nullptr);
}

TEST_F(TaskListTest, MonitorTableSkipsUnreadableMonitors) {
    m_list.Refresh();
    ASSERT_FALSE(m_list.m_arrMonitors.empty());
    EXPECT_EQ(m_list.m_arrMonitors[0].cbSize, 40u);

    m_list.Clear();
    EXPECT_TRUE(EnumMonitorsProc(reinterpret_cast<HMONITOR>(0x7654), nullptr, nullptr,
                                 reinterpret_cast<LPARAM>(&m_list)));
    EXPECT_TRUE(m_list.m_arrMonitors.empty());
}

}  // namespace
