/*
 * Tests the task list's model against FakeDesktop, a TaskPlatform scripted from FakeWindow
 * records. Refresh builds a fresh TaskModel, feeds it every window in z-order through AddWindow,
 * then calls MergeGhosts and TakeTasks; the tests rely on that call order. Further groups cover
 * the icon decision in GetWindowIcons and the activation target and monitor choice. The
 * ProgramFacts tests keep descriptions and icons across refreshes, with a ledger that catches
 * leaked or doubly destroyed icons. The last group shows that reading window facts ahead, on one
 * thread or two, yields the same tasks as walking the windows directly.
 */
#include "core/TaskModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <set>

#include "core/ProgramFacts.h"
#include "core/TaskIcons.h"
#include "core/TaskPlacement.h"
#include "core/WindowSnapshot.h"

namespace qv {
namespace {

// Returned as the current process id; windows of this process are left out of the list.
constexpr uint32_t kSelfPid = 1;

// The defaults make an ordinary listable window: visible, 100 by 100, unowned, uncloaked and owned
// by pid 100.
struct FakeWindow {
    uint32_t style = TASK_WS_VISIBLE;
    uint32_t exStyle = 0;
    std::optional<Rect> rect = Rect{0, 0, 100, 100};
    WindowId owner = 0;
    bool cloaked = false;
    std::wstring className = L"AppWindow";
    uint32_t pid = 100;
    std::wstring text;
    // WM_GETICON answers by kind; a kind not listed answers NULL.
    std::map<IconKind, IconReply> replies;
    // 0 means the class has no icon of that size.
    IconId classBig = 0;
    IconId classSmall = 0;
    WindowId lastPopup = 0;  // 0: the window itself
    // When false, IsWindow fails while every other query still answers from this record.
    bool alive = true;
    bool iconic = false;
    // The restored rectangle NormalRect reports; empty unless a test sets it.
    std::optional<Rect> normal;
};

// A desktop scripted window by window. Windows are enumerated in the order
// they were added (top of the z-order first).
class FakeDesktop : public TaskPlatform {
public:
    // Looked up with at(), so a query for a window never added throws and fails the test.
    std::map<WindowId, FakeWindow> windows;
    std::vector<WindowId> zOrder;
    // 0 means there is no shell window.
    WindowId shell = 0;
    std::map<uint32_t, std::wstring> paths;
    std::map<std::wstring, std::wstring> descriptions;
    std::map<std::wstring, IconId> shellBig, shellSmall;
    // One entry per FileDescription call, so tests can count version reads.
    std::vector<std::wstring> descriptionReads;
    // Every icon query in order. The read-ahead test compares these sequences between two runs.
    std::vector<std::pair<WindowId, IconKind>> sends;
    std::vector<IconId> destroyed;
    // Every WindowRect call. The read-ahead test expects none after the snapshot is taken.
    std::vector<WindowId> measured;
    std::mutex measuring;
    // Each small default icon gets a fresh id, while the big default is always 9000. Tests can
    // therefore tell whose small default was destroyed.
    IconId nextSmallDefault = 9001;

    // Ids start at 0x100 and step by 0x10, so the third window added is 0x120. Insertion order is
    // the z-order, top first.
    WindowId Add(FakeWindow w) {
        WindowId id = 0x100 + zOrder.size() * 0x10;
        windows[id] = std::move(w);
        zOrder.push_back(id);
        return id;
    }
    FakeWindow& operator[](WindowId id) { return windows.at(id); }

    uint32_t WindowStyle(WindowId h) override { return windows.at(h).style; }
    uint32_t WindowExStyle(WindowId h) override { return windows.at(h).exStyle; }
    std::optional<Rect> WindowRect(WindowId h) override {
        std::lock_guard<std::mutex> lock(measuring);  // the read-ahead asks from two threads
        measured.push_back(h);
        return windows.at(h).rect;
    }
    WindowId Owner(WindowId h) override { return windows.at(h).owner; }
    WindowId ShellWindow() override { return shell; }
    bool IsCloaked(WindowId h) override { return windows.at(h).cloaked; }
    std::wstring ClassName(WindowId h) override { return windows.at(h).className; }
    uint32_t WindowProcessId(WindowId h) override { return windows.at(h).pid; }
    uint32_t CurrentProcessId() override { return kSelfPid; }
    std::wstring WindowText(WindowId h) override { return windows.at(h).text; }

    // An unknown pid yields an empty path, which is treated as a program without a file.
    std::wstring ProcessImagePath(uint32_t pid) override {
        auto it = paths.find(pid);
        return it == paths.end() ? std::wstring() : it->second;
    }
    std::wstring FileDescription(const std::wstring& path) override {
        descriptionReads.push_back(path);
        auto it = descriptions.find(path);
        return it == descriptions.end() ? std::wstring() : it->second;
    }
    // Lengths must match first; the characters are then compared after towlower.
    bool EqualNoCase(const std::wstring& a, const std::wstring& b) override {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
                   return std::towlower(x) == std::towlower(y);
               });
    }
    // Any resource id other than the two used here yields "?".
    std::wstring ResourceString(unsigned id) override {
        return id == IDS_UNKNOWN_APP ? L"Unknown" : id == IDS_METRO_APP ? L"Metro Application" : L"?";
    }

    // A kind with no scripted reply yields the same reply as kNull.
    IconReply SendGetIcon(WindowId h, IconKind kind) override {
        sends.emplace_back(h, kind);
        const auto& replies = windows.at(h).replies;
        auto it = replies.find(kind);
        return it == replies.end() ? IconReply{true, 0, false} : it->second;
    }
    IconId ClassIcon(WindowId h, bool small) override {
        return small ? windows.at(h).classSmall : windows.at(h).classBig;
    }
    // nullopt, not 0, stands for a shell lookup that failed.
    std::optional<IconId> ShellIcon(const std::wstring& path, bool small) override {
        const auto& table = small ? shellSmall : shellBig;
        auto it = table.find(path);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    // The big default is one shared id; every small default is new.
    IconId DefaultIcon(bool small) override { return small ? nextSmallDefault++ : 9000; }
    void DestroyIcon(IconId icon) override { destroyed.push_back(icon); }

    // An unknown window has no popup (0); a lastPopup of 0 makes the window its own popup.
    WindowId LastActivePopup(WindowId h) override {
        auto it = windows.find(h);
        if (it == windows.end()) return 0;
        return it->second.lastPopup ? it->second.lastPopup : h;
    }
    bool IsWindow(WindowId h) override {
        auto it = windows.find(h);
        return it != windows.end() && it->second.alive;
    }
    // Visibility comes only from the style bit, so setting style to 0 hides a window.
    bool IsWindowVisible(WindowId h) override { return windows.at(h).style & TASK_WS_VISIBLE; }
    bool IsIconic(WindowId h) override { return windows.at(h).iconic; }
    std::optional<Rect> NormalRect(WindowId h) override { return windows.at(h).normal; }
};

// appIndex in each task indexes apps, which the model fills through its reference.
struct Refreshed {
    std::vector<TaskRecord> tasks;
    std::vector<AppInfo> apps;
};

// A new model on each call, so nothing carries over between refreshes here.
Refreshed Refresh(FakeDesktop& desktop) {
    Refreshed out;
    TaskModel model(desktop, out.apps);
    for (WindowId id : desktop.zOrder) model.AddWindow(id);
    model.MergeGhosts();
    out.tasks = model.TakeTasks();
    return out;
}

// Only the first nWindows entries of the fixed array are meaningful.
std::vector<WindowId> WindowsOf(const TaskRecord& task) {
    return std::vector<WindowId>(task.hwnds, task.hwnds + task.nWindows);
}

FakeWindow Titled(const std::wstring& text, uint32_t pid = 100) {
    FakeWindow w;
    w.text = text;
    w.pid = pid;
    return w;
}

FakeWindow OwnedBy(WindowId owner, const std::wstring& text = L"") {
    FakeWindow w;
    w.owner = owner;
    w.text = text;
    return w;
}

// ---- Which windows make a task -------------------------------------------

struct FilterCase {
    // shape alters a window titled "Editor" before it is added; listed says whether it must yield
    // exactly one task.
    const char* name;
    void (*shape)(FakeWindow&);
    bool listed;
};

// Shown here: APPWINDOW outweighs TOOLWINDOW. A zero-width rect (left 10, right 10) and an
// inverted one (bottom below top) both exclude the window. The core-window class is matched
// case-sensitively. An unreadable (empty) class does not exclude.
TEST(TaskModelTest, FiltersSingleWindows) {
    const FilterCase cases[] = {
        {"plain", [](FakeWindow&) {}, true},
        {"invisible", [](FakeWindow& w) { w.style = 0; }, false},
        {"rect fails", [](FakeWindow& w) { w.rect.reset(); }, false},
        {"empty rect", [](FakeWindow& w) { w.rect = Rect{10, 10, 10, 50}; }, false},
        {"inverted rect", [](FakeWindow& w) { w.rect = Rect{10, 60, 50, 50}; }, false},
        {"tool window", [](FakeWindow& w) { w.exStyle = TASK_WS_EX_TOOLWINDOW; }, false},
        {"tool app window", [](FakeWindow& w) { w.exStyle = TASK_WS_EX_TOOLWINDOW | TASK_WS_EX_APPWINDOW; }, true},
        {"cloaked", [](FakeWindow& w) { w.cloaked = true; }, false},
        {"core window", [](FakeWindow& w) { w.className = L"Windows.UI.Core.CoreWindow"; }, false},
        {"core window other case", [](FakeWindow& w) { w.className = L"windows.ui.core.corewindow"; }, true},
        {"class unreadable", [](FakeWindow& w) { w.className.clear(); }, true},
        {"own process", [](FakeWindow& w) { w.pid = kSelfPid; }, false},
    };
    // A fresh desktop per case, so each case's single window is judged alone.
    for (const FilterCase& c : cases) {
        FakeDesktop desktop;
        FakeWindow w = Titled(L"Editor");
        c.shape(w);
        desktop.Add(w);
        EXPECT_EQ(Refresh(desktop).tasks.size(), c.listed ? 1u : 0u) << c.name;
    }
}

TEST(TaskModelTest, EmptyDesktopHasNoTasks) {
    FakeDesktop desktop;
    // The only window is hidden, so the desktop yields no task at all.
    desktop[desktop.Add(Titled(L"hidden"))].style = 0;
    EXPECT_TRUE(Refresh(desktop).tasks.empty());
}

// The process without a path (300) still gets a task, and the class "Ghost" alone sets bGhost.
TEST(TaskModelTest, TasksFollowZOrderAndRecordTheirFields) {
    FakeDesktop desktop;
    desktop.paths[100] = L"C:\\Apps\\edit.exe";
    desktop.paths[200] = L"C:\\Apps\\mail.exe";
    WindowId editor = desktop.Add(Titled(L"Editor", 100));
    WindowId mail = desktop.Add(Titled(L"Mail", 200));
    WindowId ghost = desktop.Add(Titled(L"Ghost window", 300));
    desktop[ghost].className = L"Ghost";

    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 3u);
    EXPECT_EQ(r.tasks[0].hwndOwner, editor);
    EXPECT_EQ(r.tasks[0].title, L"Editor");
    EXPECT_EQ(r.tasks[0].dwProcessId, 100u);
    // Refresh leaves the monitor unset at -1, since no monitors are given here.
    EXPECT_EQ(r.tasks[0].monitorIndex, -1);
    EXPECT_FALSE(r.tasks[0].bGhost);
    EXPECT_EQ(r.tasks[1].hwndOwner, mail);
    EXPECT_EQ(r.apps[r.tasks[1].appIndex].path, L"C:\\Apps\\mail.exe");
    EXPECT_EQ(r.tasks[2].hwndOwner, ghost);
    EXPECT_TRUE(r.tasks[2].bGhost);
}

// ---- Owner roots ---------------------------------------------------------

TEST(TaskModelTest, OwnedWindowsJoinTheirOwnerRootsTask) {
    // Added first, so it sits above its owner in the z-order.
    FakeDesktop desktop;
    WindowId dialog = desktop.Add({});  // above its owner in the z-order
    WindowId appDialog = desktop.Add({});
    WindowId main = desktop.Add(Titled(L"Main"));
    WindowId nested = desktop.Add({});
    desktop[dialog].owner = main;
    desktop[appDialog].owner = main;
    desktop[appDialog].exStyle = TASK_WS_EX_APPWINDOW;
    desktop[nested].owner = dialog;

    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    EXPECT_EQ(r.tasks[0].hwndOwner, main);
    // Every window owned by main, directly or through dialog, joins main's task in z-order. Even
    // the APPWINDOW-styled owned window joins. The title comes from the root.
    EXPECT_EQ(WindowsOf(r.tasks[0]), (std::vector<WindowId>{dialog, appDialog, main, nested}));
    EXPECT_EQ(r.tasks[0].title, L"Main");
}

// A hidden root still keys the task but is not among its windows. When the root has no text, the
// title comes from its visible owned window.
TEST(TaskModelTest, HiddenOwnerRootMakesTheTask) {
    FakeDesktop desktop;
    WindowId root = desktop.Add(Titled(L"Root text"));
    desktop[root].style = 0;
    WindowId visible = desktop.Add(OwnedBy(root, L"Visible"));
    WindowId silentRoot = desktop.Add({});
    desktop[silentRoot].style = 0;
    desktop.Add(OwnedBy(silentRoot, L"Only the popup has text"));

    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 2u);
    EXPECT_EQ(r.tasks[0].hwndOwner, root);
    EXPECT_EQ(WindowsOf(r.tasks[0]), std::vector<WindowId>{visible});
    EXPECT_EQ(r.tasks[0].title, L"Root text");
    EXPECT_EQ(r.tasks[1].hwndOwner, silentRoot);
    EXPECT_EQ(r.tasks[1].title, L"Only the popup has text");
}

// The hidden shell window owns Top, yet Top becomes the root, and the task lists Top itself along
// with its child.
TEST(TaskModelTest, OwnerChainStopsBelowTheShellWindow) {
    FakeDesktop desktop;
    desktop.shell = desktop.Add(Titled(L"Program Manager"));
    desktop[desktop.shell].style = 0;
    WindowId top = desktop.Add(OwnedBy(desktop.shell, L"Top"));
    WindowId child = desktop.Add(OwnedBy(top));

    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    EXPECT_EQ(r.tasks[0].hwndOwner, top);
    EXPECT_EQ(WindowsOf(r.tasks[0]), (std::vector<WindowId>{top, child}));
}

// A and B own each other. The test only requires that the owner walk ends and something is listed,
// not which task.
TEST(TaskModelTest, OwnerLoopEndsTheWalk) {
    FakeDesktop desktop;
    WindowId a = desktop.Add(Titled(L"A"));
    WindowId b = desktop.Add(Titled(L"B"));
    desktop[a].owner = b;
    desktop[b].owner = a;
    Refreshed r = Refresh(desktop);
    EXPECT_FALSE(r.tasks.empty());
}

// The visible popup is dropped because its root is cloaked.
TEST(TaskModelTest, CloakedRootHidesItsOwnedWindows) {
    FakeDesktop desktop;
    WindowId root = desktop.Add(Titled(L"Frame"));
    desktop[root].cloaked = true;
    desktop.Add(OwnedBy(root, L"Popup"));
    EXPECT_TRUE(Refresh(desktop).tasks.empty());
}

// Owned by a listed frame, the core window is still left out of that frame's windows.
TEST(TaskModelTest, CoreWindowNeverJoinsATask) {
    FakeDesktop desktop;
    WindowId frame = desktop.Add(Titled(L"Store"));
    WindowId core = desktop.Add(OwnedBy(frame));
    desktop[core].className = L"Windows.UI.Core.CoreWindow";
    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    EXPECT_EQ(WindowsOf(r.tasks[0]), std::vector<WindowId>{frame});
}

// The popup belongs to pid 100 but is owned by our own window; it is dropped rather than listed
// under its own process.
TEST(TaskModelTest, OwnProcessRootExcludesWindowsOfOtherProcesses) {
    FakeDesktop desktop;
    WindowId mine = desktop.Add(Titled(L"Switcher", kSelfPid));
    desktop.Add(OwnedBy(mine, L"Foreign popup"));  // another process's window owned by ours
    EXPECT_TRUE(Refresh(desktop).tasks.empty());
}

// The root and 17 owned windows make 18. Only the first 16 in z-order are kept, and nWindows stops
// at 16.
TEST(TaskModelTest, TaskKeepsSixteenWindows) {
    FakeDesktop desktop;
    WindowId root = desktop.Add(Titled(L"Busy"));
    std::vector<WindowId> expected{root};
    for (int i = 0; i < 17; ++i) {
        WindowId w = desktop.Add(OwnedBy(root));
        if (expected.size() < 16) expected.push_back(w);
    }
    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    EXPECT_EQ(r.tasks[0].nWindows, 16);
    EXPECT_EQ(WindowsOf(r.tasks[0]), expected);
}

// Two separate tasks: a 300-character title is cut to 255, and an embedded NUL ends the other
// title at "before".
TEST(TaskModelTest, TitleIsCutAt255AndAtNul) {
    FakeDesktop desktop;
    desktop.Add(Titled(std::wstring(300, L'x')));
    desktop.Add(Titled(std::wstring(L"before\0after", 12), 200));
    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 2u);
    EXPECT_EQ(r.tasks[0].title, std::wstring(255, L'x'));
    EXPECT_EQ(r.tasks[1].title, L"before");
}

// ---- Ghost merge ---------------------------------------------------------

struct GhostTask {
    std::wstring title;
    bool ghost;
    uint32_t pid;
};

struct GhostCase {
    const char* name;
    std::vector<GhostTask> before;
    // Each task left after the merge, top to bottom.
    std::vector<GhostTask> after;  // title, ghost flag and process after the merge
};

// The cases show the merge rules. A candidate's title must be a prefix of the ghost's,
// case-sensitively. The first such task anywhere in z-order wins, and an empty title is a prefix
// of any title. The merged task keeps the ghost's title but takes the candidate's pid and ghost
// flag, and the candidate disappears. In the last case the first ghost consumes the second ghost
// (pid 901, still ghost), so the second ghost never merges with "A".
TEST(TaskModelTest, GhostMergeTakesTheFirstTaskWhoseTitleBeginsTheGhosts) {
    const GhostCase cases[] = {
        {"no candidate",
         {{L"Editor (Not Responding)", true, 900}, {L"Mail", false, 200}},
         {{L"Editor (Not Responding)", true, 900}, {L"Mail", false, 200}}},
        {"one candidate after the ghost",
         {{L"Mail", false, 200}, {L"Editor (Not Responding)", true, 900}, {L"Editor", false, 100}},
         {{L"Mail", false, 200}, {L"Editor (Not Responding)", false, 100}}},
        {"candidate longer than the ghost title",
         {{L"Edit", true, 900}, {L"Editor", false, 100}},
         {{L"Edit", true, 900}, {L"Editor", false, 100}}},
        {"prefix is case-sensitive",
         {{L"EDITOR (Not Responding)", true, 900}, {L"Editor", false, 100}},
         {{L"EDITOR (Not Responding)", true, 900}, {L"Editor", false, 100}}},
        {"two candidates: the higher one",
         {{L"Ed", false, 300}, {L"Editor (Not Responding)", true, 900}, {L"Editor", false, 100}},
         {{L"Editor (Not Responding)", false, 300}, {L"Editor", false, 100}}},
        {"empty title before the hung task",
         {{L"", false, 400}, {L"Editor (Not Responding)", true, 900}, {L"Editor", false, 100}},
         {{L"Editor (Not Responding)", false, 400}, {L"Editor", false, 100}}},
        {"two adjacent ghosts, first match before them",
         {{L"Editor", false, 100},
          {L"Editor (Not Responding)", true, 900},
          {L"Mail (Not Responding)", true, 901},
          {L"Mail", false, 200}},
         {{L"Editor (Not Responding)", false, 100}, {L"Mail (Not Responding)", false, 200}}},
        {"ghost matching another ghost takes its mark",
         {{L"A (Not Responding) x", true, 900}, {L"A (Not Responding)", true, 901}, {L"A", false, 100}},
         {{L"A (Not Responding) x", true, 901}, {L"A", false, 100}}},
    };
    // Windows are added in listed order, so a case's list order is its z-order; the class "Ghost"
    // marks ghosts.
    for (const GhostCase& c : cases) {
        FakeDesktop desktop;
        for (const GhostTask& t : c.before) {
            WindowId w = desktop.Add(Titled(t.title, t.pid));
            if (t.ghost) desktop[w].className = L"Ghost";
        }
        Refreshed r = Refresh(desktop);
        std::vector<std::tuple<std::wstring, bool, uint32_t>> got, want;
        // Only title, ghost flag and pid are compared.
        for (const TaskRecord& t : r.tasks) got.emplace_back(t.title, t.bGhost, t.dwProcessId);
        for (const GhostTask& t : c.after) want.emplace_back(t.title, t.ghost, t.pid);
        EXPECT_EQ(got, want) << c.name;
    }
}

// The merged task keeps the ghost window and its icons 11 and 12. Its application entry comes from
// the hung process: the description "Editor" is read from pid 100's path. The hung task's own
// icons 21 and 22 are destroyed.
TEST(TaskModelTest, GhostKeepsItsWindowsAndIconsAndDestroysTheHungTasks) {
    FakeDesktop desktop;
    desktop.paths[100] = L"C:\\Apps\\edit.exe";
    desktop.descriptions[L"C:\\Apps\\edit.exe"] = L"Editor";
    WindowId ghost = desktop.Add(Titled(L"Editor (Not Responding)", 900));
    desktop[ghost].className = L"Ghost";
    desktop[ghost].replies[IconKind::Big] = {true, 11, false};
    desktop[ghost].replies[IconKind::Small] = {true, 12, false};
    WindowId hung = desktop.Add(Titled(L"Editor", 100));
    desktop[hung].replies[IconKind::Big] = {true, 21, false};
    desktop[hung].replies[IconKind::Small] = {true, 22, false};

    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    const TaskRecord& t = r.tasks[0];
    EXPECT_EQ(t.hwndOwner, ghost);
    EXPECT_EQ(WindowsOf(t), std::vector<WindowId>{ghost});
    EXPECT_EQ(t.hIconBig, 11u);
    EXPECT_EQ(t.hIconSmall, 12u);
    EXPECT_EQ(r.apps[t.appIndex].description, L"Editor");
    EXPECT_EQ(desktop.destroyed, (std::vector<IconId>{21, 22}));
}

// The ghost is added first and gets small default 9001; the hung task gets 9002.
TEST(TaskModelTest, GhostMergeSparesAnIconTheGhostStillShows) {
    FakeDesktop desktop;
    WindowId ghost = desktop.Add(Titled(L"Editor (Not Responding)", 900));
    desktop[ghost].className = L"Ghost";
    desktop.Add(Titled(L"Editor", 100));
    // Neither answers and neither has a path: both get the shared system icon.
    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    // The shared big default 9000 is still shown by the merged task, so the merge does not destroy
    // it.
    EXPECT_EQ(r.tasks[0].hIconBig, 9000u);
    EXPECT_EQ(desktop.destroyed, std::vector<IconId>{9002});  // only the hung task's own small icon
}

// ---- Application table ---------------------------------------------------

TEST(TaskModelTest, ProcessesShareOneEntryPerPathIgnoringCase) {
    FakeDesktop desktop;
    desktop.paths[100] = L"C:\\Apps\\Edit.exe";
    desktop.paths[101] = L"c:\\apps\\EDIT.EXE";
    desktop.paths[200] = L"C:\\Apps\\mail.exe";
    desktop.descriptions[L"C:\\Apps\\Edit.exe"] = L"Text Editor";
    for (uint32_t pid : {100u, 200u, 101u, 300u, 301u}) desktop.Add(Titled(L"w", pid));

    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.apps.size(), 3u);
    std::vector<int> indices;
    for (const TaskRecord& t : r.tasks) indices.push_back(t.appIndex);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 0, 2, 2}));
    EXPECT_EQ(r.apps[0].description, L"Text Editor");
    // Without a version description, the file name after the last backslash stands in.
    EXPECT_EQ(r.apps[1].description, L"mail.exe");
    EXPECT_EQ(r.apps[2].path, L"");
    EXPECT_EQ(r.apps[2].description, L"Unknown");
    // Each executable's version resource is read once per refresh.
    EXPECT_EQ(desktop.descriptionReads, (std::vector<std::wstring>{L"C:\\Apps\\Edit.exe", L"C:\\Apps\\mail.exe"}));
}

// Shown here: the version description wins if present; else the text after the last backslash;
// else the whole path. The ApplicationFrameHost path under System32, in either case, is named from
// the resource without reading the version. The same name with ".bak" in another folder is not. A
// trailing backslash leaves an empty name.
TEST(TaskModelTest, DescribesApplications) {
    struct Case {
        std::wstring path;
        std::wstring versionDescription;
        std::wstring expected;
        bool readsVersion;
    };
    const Case cases[] = {
        {L"C:\\Apps\\tool.exe", L"Handy Tool", L"Handy Tool", true},
        {L"C:\\Apps\\tool.exe", L"", L"tool.exe", true},
        {L"tool.exe", L"", L"tool.exe", true},
        {L"C:\\Windows\\System32\\ApplicationFrameHost.exe", L"Host", L"Metro Application", false},
        {L"C:\\Windows\\System32\\APPLICATIONFRAMEHOST.EXE", L"Host", L"Metro Application", false},
        {L"C:\\Apps\\ApplicationFrameHost.exe.bak", L"", L"ApplicationFrameHost.exe.bak", true},
        {L"C:\\Apps\\", L"", L"", true},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.paths[100] = c.path;
        if (!c.versionDescription.empty()) desktop.descriptions[c.path] = c.versionDescription;
        std::vector<AppInfo> apps;
        TaskModel model(desktop, apps);
        // The first application added gets index 0.
        EXPECT_EQ(model.FindOrAddApp(100), 0);
        EXPECT_EQ(apps[0].path, c.path);
        EXPECT_EQ(apps[0].description, c.expected);
        EXPECT_EQ(desktop.descriptionReads.size(), c.readsVersion ? 1u : 0u);
    }
}

// ---- Icons ---------------------------------------------------------------

constexpr IconReply kNull{true, 0, false};
constexpr IconReply kHung{false, 0, true};
constexpr IconReply kRefused{false, 0, false};
// A reply carrying the given icon id.
IconReply Answer(IconId icon) { return {true, icon, false}; }

struct IconCase {
    const char* name;
    std::map<IconKind, IconReply> replies;
    IconId classBig, classSmall;
    bool hasPath, shellBig, shellSmall;
    IconId wantBig, wantSmall;
    // How many SendGetIcon calls the window receives.
    size_t wantSends;
};

TEST(TaskIconsTest, DecisionOrder) {
    // Distinct ids let each case show which source supplied each icon.
    const IconId SB = 501, SS = 502, D = 9000, DS = 9001;  // shell big/small, default big/small
    // Big: the Big reply, then the class big icon, then the shell's big icon for a non-empty path,
    // then whatever small was found, then the default. Small: the Small reply, then Small2, then
    // the class small icon, then the shell's small icon, then the big icon, then a new default. A
    // hung Big stops all further queries, and the class big icon then serves both sizes. Shell
    // entries under the empty path are never used.
    const IconCase cases[] = {
        {"both answered", {{IconKind::Big, Answer(1)}, {IconKind::Small, Answer(2)}}, 0, 0, true, true, true, 1, 2, 2},
        {"small2 answers", {{IconKind::Big, Answer(1)}, {IconKind::Small2, Answer(3)}}, 7, 8, true, true, true, 1, 3, 3},
        {"nothing answered, class icons", {}, 7, 8, true, true, true, 7, 8, 3},
        {"refused small, not hung, asks small2",
         {{IconKind::Big, Answer(1)}, {IconKind::Small, kRefused}, {IconKind::Small2, kRefused}}, 7, 8, true, true, true,
         1, 8, 3},
        {"big times out: class icon for both", {{IconKind::Big, kHung}}, 7, 8, true, true, true, 7, 7, 1},
        {"big times out, no class icon: shell", {{IconKind::Big, kHung}}, 0, 0, true, true, true, SB, SS, 1},
        {"big refused but not hung goes on", {{IconKind::Big, kRefused}, {IconKind::Small, Answer(2)}}, 0, 0, false,
         false, false, 2, 2, 2},
        {"small times out: class small", {{IconKind::Big, Answer(1)}, {IconKind::Small, kHung}}, 7, 8, true, true, true,
         1, 8, 2},
        {"shell big only keeps the found small", {{IconKind::Small, Answer(2)}}, 0, 0, true, true, false, SB, 2, 2},
        {"shell big only, nothing found", {}, 0, 0, true, true, false, SB, SB, 3},
        {"only small, empty path", {{IconKind::Small, Answer(2)}}, 0, 0, false, true, true, 2, 2, 2},
        {"only small, shell fails", {{IconKind::Small, Answer(2)}}, 0, 0, true, false, false, 2, 2, 2},
        {"nothing at all", {}, 0, 0, true, false, false, D, DS, 3},
        {"class small only", {}, 0, 8, false, false, false, 8, 8, 3},
    };
    // Each case gets a fresh desktop and one window. Its path is either a fixed executable or
    // empty, and the shell tables are keyed by it.
    for (const IconCase& c : cases) {
        FakeDesktop desktop;
        FakeWindow w;
        w.replies = c.replies;
        w.classBig = c.classBig;
        w.classSmall = c.classSmall;
        WindowId id = desktop.Add(w);
        const std::wstring path = c.hasPath ? L"C:\\Apps\\app.exe" : L"";
        if (c.shellBig) desktop.shellBig[path] = SB;
        if (c.shellSmall) desktop.shellSmall[path] = SS;
        TaskIcons icons = GetWindowIcons(desktop, id, path);
        EXPECT_EQ(icons.big, c.wantBig) << c.name;
        EXPECT_EQ(icons.small, c.wantSmall) << c.name;
        EXPECT_EQ(desktop.sends.size(), c.wantSends) << c.name;
    }
}

// The shell is asked once per program and size within a refresh: windows of
// one program share its icons, and the next refresh asks again.
TEST(TaskIconsTest, ShellIconsAreAskedOncePerProgramInARefresh) {
    // Counts ShellIcon calls. The three windows give no replies and have no class icons, so their
    // icons can only come from the shell.
    struct CountingDesktop : FakeDesktop {
        int shellCalls = 0;
        std::optional<IconId> ShellIcon(const std::wstring& path, bool small) override {
            ++shellCalls;
            return FakeDesktop::ShellIcon(path, small);
        }
    } desktop;
    desktop.paths[100] = L"C:\\apps\\edit.exe";
    desktop.shellBig[L"C:\\apps\\edit.exe"] = 501;
    desktop.shellSmall[L"C:\\apps\\edit.exe"] = 502;
    desktop.Add({});
    desktop.Add({});
    desktop.Add({});

    std::vector<AppInfo> apps;
    TaskModel model(desktop, apps);
    for (WindowId id : desktop.zOrder) model.AddWindow(id);
    // MergeGhosts is skipped because there are no ghosts here.
    std::vector<TaskRecord> tasks = model.TakeTasks();
    ASSERT_EQ(tasks.size(), 3u);
    for (const TaskRecord& task : tasks) {
        EXPECT_EQ(task.hIconBig, 501u);
        EXPECT_EQ(task.hIconSmall, 502u);
    }
    // Three windows of one program, but only one big and one small lookup.
    EXPECT_EQ(desktop.shellCalls, 2);

    // The same model after TakeTasks asks the shell again, so its per-program cache lasts one
    // refresh.
    for (WindowId id : desktop.zOrder) model.AddWindow(id);
    model.TakeTasks();
    EXPECT_EQ(desktop.shellCalls, 4);
}

// The root is hidden and not among the task's windows, yet every icon query goes to it and its
// answers are used.
TEST(TaskIconsTest, IconsAreAskedOfTheOwnerRoot) {
    FakeDesktop desktop;
    WindowId root = desktop.Add(Titled(L"Root"));
    desktop[root].style = 0;
    desktop[root].replies[IconKind::Big] = Answer(1);
    desktop[root].replies[IconKind::Small] = Answer(2);
    desktop.Add(OwnedBy(root));
    Refreshed r = Refresh(desktop);
    ASSERT_EQ(r.tasks.size(), 1u);
    EXPECT_EQ(r.tasks[0].hIconBig, 1u);
    EXPECT_EQ(r.tasks[0].hIconSmall, 2u);
    for (const auto& send : desktop.sends) EXPECT_EQ(send.first, root);
}

// ---- Activation target and monitor ---------------------------------------

TEST(TaskPlacementTest, ActivationTarget) {
    // All four other windows are owned by owner; gone is dead and hidden is invisible.
    FakeDesktop desktop;
    WindowId owner = desktop.Add({});
    WindowId popup = desktop.Add(OwnedBy(owner));
    WindowId gone = desktop.Add(OwnedBy(owner));
    WindowId hidden = desktop.Add(OwnedBy(owner));
    WindowId visible = desktop.Add(OwnedBy(owner));
    desktop[gone].alive = false;
    desktop[hidden].style = 0;

    // The owner's active popup wins over the recorded windows.
    desktop[owner].lastPopup = popup;
    const WindowId all[] = {owner, visible};
    // popup is returned even though it is not among the recorded windows.
    EXPECT_EQ(FindActivationTarget(desktop, owner, all, 2), popup);

    // A hidden root that is its own last active popup: the first recorded
    // window that is still visible.
    desktop[owner].lastPopup = 0;
    desktop[owner].style = 0;
    const WindowId recorded[] = {gone, hidden, visible, popup};
    // gone and hidden are skipped, so visible is the first usable window.
    EXPECT_EQ(FindActivationTarget(desktop, owner, recorded, 4), visible);
    // A count of 2 stops the scan before visible, so no target (0) is found.
    EXPECT_EQ(FindActivationTarget(desktop, owner, recorded, 2), 0u);
}

// The winner is the largest intersection area. In the second case, the overlap with monitor 0 is
// 100x400=40000 and with monitor 1 is 500x400=200000, so monitor 1 wins. With no overlap at all,
// or an empty rect, the answer is 0.
TEST(TaskPlacementTest, ChooseMonitorTakesTheLargestPart) {
    const std::vector<Rect> monitors{{0, 0, 1000, 800}, {1000, 0, 2000, 800}, {-1000, 0, 0, 800}};
    struct Case {
        Rect rect;
        int expected;
    };
    const Case cases[] = {
        {{100, 100, 500, 500}, 0},
        {{900, 100, 1500, 500}, 1},     // more on the second
        {{800, 100, 1200, 500}, 0},     // equal parts: lower index
        {{-500, 0, 100, 100}, 2},       // mostly on the left one
        {{5000, 5000, 6000, 6000}, 0},  // on none
        {{1200, 100, 1200, 500}, 0},    // empty
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseMonitor(c.rect, monitors), c.expected);

    // Areas beyond 32 bits still compare.
    const std::vector<Rect> huge{{0, 0, 70000, 70000}, {-70000, 0, 0, 80000}};
    // Overlaps of 70000x70000 and 70000x80000, that is 4.9e9 against 5.6e9, both exceed 32 bits;
    // the larger one, index 1, still wins.
    EXPECT_EQ(ChooseMonitor({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, huge), 1);
}

TEST(TaskPlacementTest, TaskMonitorMeasuresTheLivePopupOrItsRestoredPlace) {
    const std::vector<Rect> monitors{{0, 0, 1000, 800}, {1000, 0, 2000, 800}};
    FakeDesktop desktop;
    WindowId owner = desktop.Add({});
    WindowId last = desktop.Add(OwnedBy(owner));
    desktop[owner].rect = Rect{1100, 0, 1200, 100};
    desktop[last].rect = Rect{0, 0, 100, 100};

    // The second argument is a live window, so its rect (on monitor 1) decides even though last
    // lies on monitor 0.
    EXPECT_EQ(FindTaskMonitor(desktop, owner, last, monitors), 1);   // the owner is its own popup
    // 0xdead is no window, so last's rect decides.
    EXPECT_EQ(FindTaskMonitor(desktop, 0xdead, last, monitors), 0);  // no popup: the last window
    desktop[last].rect = Rect{1100, 0, 1200, 100};
    EXPECT_EQ(FindTaskMonitor(desktop, 0xdead, last, monitors), 1);

    desktop[owner].iconic = true;
    desktop[owner].rect = Rect{-32000, -32000, -31840, -31972};
    desktop[owner].normal = Rect{1200, 100, 1600, 400};
    // A minimized window is placed by its restored rectangle, not its off-screen one.
    EXPECT_EQ(FindTaskMonitor(desktop, owner, last, monitors), 1);
    desktop[owner].normal.reset();
    // With no restored rect, the off-screen rect overlaps nothing and yields 0.
    EXPECT_EQ(FindTaskMonitor(desktop, owner, last, monitors), 0);

    desktop[last].rect.reset();
    // An unreadable rect also yields 0.
    EXPECT_EQ(FindTaskMonitor(desktop, 0xdead, last, monitors), 0);

    desktop.measured.clear();
    EXPECT_EQ(FindTaskMonitor(desktop, 0xdead, last, {monitors[1]}), 0);
    EXPECT_EQ(FindTaskMonitor(desktop, 0xdead, last, {}), 0);
    // With one monitor or none the answer is 0 and no window is measured.
    EXPECT_TRUE(desktop.measured.empty());
}


// ---- Program facts kept across refreshes ---------------------------------

// A desktop whose executables carry stamps and whose shell makes a new icon
// on every call, as the real one does. It keeps a ledger of the icons it
// made, so a test sees each one destroyed exactly once.
class StampedDesktop : public FakeDesktop {
public:
    // A ledger entry for each icon the shell makes here.
    struct Made {
        std::wstring path;
        bool small;
        uint64_t version;  // the file's stamp when the icon was made
    };
    // Paths without an entry have no stamp, and their facts are not kept.
    std::map<std::wstring, FileStamp> stamps;
    // Never erased, so it can still identify icons after they are destroyed.
    std::map<IconId, Made> made;
    // Icons made and not yet destroyed; it must end empty.
    std::set<IconId> live;
    std::vector<IconId> destroyedTwice;
    int stampReads = 0;
    int shellCalls = 0;
    IconId nextIcon = 100000;

    // Every call is counted, so tests can check that a file is checked once per refresh.
    std::optional<FileStamp> FileStampOf(const std::wstring& path) override {
        ++stampReads;
        auto it = stamps.find(path);
        if (it == stamps.end()) return std::nullopt;
        return it->second;
    }
    // The empty path fails, and any other path yields a new id. The id remembers the stamp's
    // lastWrite at creation, or 0 when unstamped.
    std::optional<IconId> ShellIcon(const std::wstring& path, bool small) override {
        ++shellCalls;
        if (path.empty()) return std::nullopt;
        IconId icon = nextIcon++;
        auto stamp = stamps.find(path);
        made[icon] = {path, small, stamp == stamps.end() ? 0 : stamp->second.lastWrite};
        live.insert(icon);
        return icon;
    }
    // Only small defaults are tracked; the big default 9000 is one shared id that is never
    // destroyed.
    IconId DefaultIcon(bool small) override {
        IconId icon = FakeDesktop::DefaultIcon(small);
        if (small) live.insert(icon);
        return icon;
    }
    void DestroyIcon(IconId icon) override {
        FakeDesktop::DestroyIcon(icon);
        // Destroying an icon that is no longer live counts as a double destroy if this desktop
        // made it. Answered and class icons are not in the ledger and are ignored.
        if (live.erase(icon) == 0 && (made.count(icon) || icon > 9000)) destroyedTwice.push_back(icon);
    }

    // A program: one process at path whose windows are titled.
    void Program(uint32_t pid, const std::wstring& path, const std::wstring& description, uint64_t written) {
        // Every program's file gets size 4096 here; tests change the size or time through stamps.
        paths[pid] = path;
        descriptions[path] = description;
        stamps[path] = FileStamp{written, 4096};
    }
};

// The task list's side: it owns every task icon the facts do not and
// releases each once, as CTaskList::Clear does.
struct KeptList {
    // Members are built in declaration order, so facts and apps exist before model receives them.
    explicit KeptList(StampedDesktop& d) : desktop(d) {}
    // Releases the last refresh's icons while facts still exists to answer Owns.
    ~KeptList() { Clear(); }

    void Refresh() {
        // The previous refresh's icons are released before the model runs again.
        Clear();
        for (WindowId id : desktop.zOrder) model.AddWindow(id);
        model.MergeGhosts();
        tasks = model.TakeTasks();
    }
    // Icons the facts own are skipped. The set ensures that an icon appearing on several tasks, or
    // as both sizes, is destroyed once.
    void Clear() {
        std::set<IconId> released;
        for (const TaskRecord& task : tasks)
            for (IconId icon : {task.hIconBig, task.hIconSmall})
                if (!facts.Owns(icon) && released.insert(icon).second) desktop.DestroyIcon(icon);
        tasks.clear();
        apps.clear();
    }
    const std::wstring& Description(const TaskRecord& task) const { return apps.at(task.appIndex).description; }

    StampedDesktop& desktop;
    // Declared after desktop, which it uses; the model below receives its address.
    ProgramFacts facts{desktop};
    std::vector<AppInfo> apps;
    TaskModel model{desktop, apps, &facts};
    std::vector<TaskRecord> tasks;
};

// Two windows of one program share one pair of shell icons and one stamp check per refresh.
TEST(ProgramFactsTest, KeptFactsFollowTheFile) {
    StampedDesktop desktop;
    const std::wstring path = L"C:\\Apps\\edit.exe";
    desktop.Program(100, path, L"Editor 1", 1);
    desktop.Add(Titled(L"One"));
    desktop.Add(Titled(L"Two"));
    KeptList list(desktop);

    list.Refresh();
    ASSERT_EQ(list.tasks.size(), 2u);
    const IconId big = list.tasks[0].hIconBig, small = list.tasks[0].hIconSmall;
    EXPECT_EQ(desktop.made.at(big).small, false);
    EXPECT_EQ(desktop.made.at(small).small, true);
    EXPECT_EQ(list.tasks[1].hIconBig, big);
    EXPECT_EQ(list.Description(list.tasks[0]), L"Editor 1");
    // Checked once per refresh, not once per window.
    EXPECT_EQ(desktop.stampReads, 1);  // once per program and refresh

    // Unchanged file: the same answers without reading it again.
    list.Refresh();
    EXPECT_EQ(list.tasks[0].hIconBig, big);
    EXPECT_EQ(list.tasks[0].hIconSmall, small);
    EXPECT_EQ(list.Description(list.tasks[0]), L"Editor 1");
    EXPECT_EQ(desktop.descriptionReads.size(), 1u);
    EXPECT_EQ(desktop.shellCalls, 2);
    EXPECT_EQ(desktop.stampReads, 2);

    // A new write time (or only a new size) is a new file: new description
    // and icons; the old icons go once the refresh no longer shows them.
    for (FileStamp next : {FileStamp{2, 4096}, FileStamp{2, 8192}}) {
        desktop.stamps[path] = next;
        desktop.descriptions[path] = L"Editor " + std::to_wstring(next.size);
        const IconId oldBig = list.tasks[0].hIconBig, oldSmall = list.tasks[0].hIconSmall;
        list.Refresh();
        EXPECT_EQ(list.Description(list.tasks[0]), L"Editor " + std::to_wstring(next.size));
        EXPECT_NE(list.tasks[0].hIconBig, oldBig);
        // The new icon was made after the write-time change, so its recorded stamp is 2.
        EXPECT_EQ(desktop.made.at(list.tasks[0].hIconBig).version, 2u);
        // The earlier icons are no longer live once this refresh has finished.
        EXPECT_EQ(desktop.live.count(oldBig) + desktop.live.count(oldSmall), 0u);
    }

    // A file without a stamp is read every time, its icons the list's own.
    desktop.stamps.clear();
    list.Refresh();
    list.Refresh();
    EXPECT_EQ(desktop.descriptionReads.size(), 5u);
    EXPECT_FALSE(list.facts.Owns(list.tasks[0].hIconBig));
    // Unstamped programs leave no kept facts.
    EXPECT_EQ(list.facts.size(), 0u);
    // The list's own icons go with Clear, leaving nothing live and nothing destroyed twice.
    list.Clear();
    EXPECT_TRUE(desktop.live.empty());
    EXPECT_TRUE(desktop.destroyedTwice.empty());
}

// Facts count one per running program.
TEST(ProgramFactsTest, StoppedProgramIsDroppedAtTheNextRefresh) {
    StampedDesktop desktop;
    desktop.Program(100, L"C:\\Apps\\edit.exe", L"Editor", 1);
    desktop.Program(200, L"C:\\Apps\\mail.exe", L"Mail", 1);
    desktop.Add(Titled(L"Editor", 100));
    WindowId mail = desktop.Add(Titled(L"Mail", 200));
    KeptList list(desktop);
    list.Refresh();
    ASSERT_EQ(list.facts.size(), 2u);
    const IconId mailIcon = list.tasks[1].hIconBig;

    // Mail's only window disappears, so its facts and icon are dropped at this refresh.
    desktop[mail].style = 0;  // the program closed its window
    list.Refresh();
    EXPECT_EQ(list.facts.size(), 1u);
    EXPECT_EQ(desktop.live.count(mailIcon), 0u);

    // Started again: read afresh.
    desktop[mail].style = TASK_WS_VISIBLE;
    // Baseline, so the check below counts only the rereading at restart.
    const size_t reads = desktop.descriptionReads.size();
    list.Refresh();
    EXPECT_EQ(list.Description(list.tasks[1]), L"Mail");
    EXPECT_EQ(desktop.descriptionReads.size(), reads + 1);
    // A restarted program gets a new icon rather than its old one.
    EXPECT_NE(list.tasks[1].hIconBig, mailIcon);
}

// Programs start and stop, files change, ghosts take over tasks, windows
// without answers take the default icons: over 1,000 refreshes every icon the
// code makes is destroyed exactly once, and no more stay alive than the
// running programs and the shown tasks need.
TEST(ProgramFactsTest, EveryIconIsDestroyedOnceOver1000Refreshes) {
    // Four programs, each with a normal window and a ghost window (pid 900) whose title extends
    // the normal title, so each ghost merges whenever both are shown.
    StampedDesktop desktop;
    const std::wstring paths[] = {L"C:\\a.exe", L"C:\\b.exe", L"C:\\c.exe", L"C:\\d.exe"};
    std::vector<WindowId> windows;
    for (uint32_t p = 0; p < 4; ++p) {
        desktop.Program(100 + p, paths[p], L"Program", 1);
        windows.push_back(desktop.Add(Titled(L"Window " + std::to_wstring(p), 100 + p)));
        windows.push_back(desktop.Add(Titled(L"Window " + std::to_wstring(p) + L" (Not Responding)", 900)));
        desktop[windows.back()].className = L"Ghost";
    }
    // pid 300 has no path, so this window always takes default icons.
    WindowId nameless = desktop.Add(Titled(L"No program", 300));  // no path: default icons

    {
        KeptList list(desktop);
        // A linear congruential generator; uint32_t arithmetic wraps modulo 2^32.
        uint32_t seed = 12345;
        for (int i = 0; i < 1000; ++i) {
            seed = seed * 1103515245 + 12345;
            for (size_t w = 0; w < windows.size(); ++w)
                desktop[windows[w]].style = (seed >> (8 + w)) & 1 ? TASK_WS_VISIBLE : 0;
            desktop[nameless].style = (seed >> 20) & 1 ? TASK_WS_VISIBLE : 0;
            // About one refresh in five gives one program a write time of i+2. That is always
            // above its initial 1 and above any earlier change, so each change is a new stamp.
            if ((seed >> 24) % 5 == 0) desktop.stamps[paths[(seed >> 28) % 4]].lastWrite = i + 2;
            list.Refresh();
            // At most two kept icons per program plus one per shown task.
            ASSERT_LE(desktop.live.size(), 2 * 4 + list.tasks.size()) << i;
            for (const TaskRecord& task : list.tasks) {
                // No task ever shows a small icon that has been destroyed.
                ASSERT_TRUE(desktop.live.count(task.hIconSmall)) << i;
                auto made = desktop.made.find(task.hIconBig);
                if (made != desktop.made.end()) {
                    // A shell-made big icon always matches the file's current stamp, so no stale
                    // icon survives a change.
                    ASSERT_EQ(made->second.version, desktop.stamps.at(made->second.path).lastWrite) << i;
                }
            }
        }
        // Shows that enough programs changed and restarted for the run to mean something.
        EXPECT_GT(desktop.made.size(), 50u);
    }
    // The list and its facts have gone out of scope, so every icon must be gone, each exactly
    // once.
    EXPECT_TRUE(desktop.live.empty());
    EXPECT_TRUE(desktop.destroyedTwice.empty());
}


// A window keeps its class, its process and that process's image path for
// life: a kept list asks them once, and forgets a window missing from a
// refresh, so that a handle the system gives to a new window is asked afresh.
TEST(ProgramFactsTest, WindowClassAndProcessAreAskedOncePerWindow) {
    // Counts the per-window queries that a kept list should ask only once per window.
    struct CountingDesktop : StampedDesktop {
        int classReads = 0, processReads = 0;
        std::wstring ClassName(WindowId h) override {
            ++classReads;
            return StampedDesktop::ClassName(h);
        }
        uint32_t WindowProcessId(WindowId h) override {
            ++processReads;
            return StampedDesktop::WindowProcessId(h);
        }
        std::wstring ProcessImagePath(uint32_t pid) override {
            ++pathReads;
            return StampedDesktop::ProcessImagePath(pid);
        }
        int pathReads = 0;
    } desktop;
    desktop.paths = {{100, L"C:\\Apps\\edit.exe"}, {200, L"C:\\Apps\\mail.exe"}, {300, L"C:\\Apps\\other.exe"}};
    WindowId window = desktop.Add(Titled(L"Editor", 100));
    desktop.Add(Titled(L"Mail", 200));
    KeptList list(desktop);
    list.Refresh();
    list.Refresh();
    // Two windows over two refreshes: one class read, one pid read and one path read each.
    EXPECT_EQ(desktop.classReads, 2);
    EXPECT_EQ(desktop.processReads, 2);
    EXPECT_EQ(desktop.pathReads, 2);

    desktop[window].style = 0;  // destroyed...
    // The window missing from this refresh is forgotten.
    list.Refresh();
    // The same handle now shows a new process and class, as if the system had reused it.
    desktop[window] = Titled(L"Editor (Not Responding)", 300);  // ...and its handle reused
    desktop[window].className = L"Ghost";
    list.Refresh();
    ASSERT_EQ(list.tasks.size(), 2u);
    // "Mail" is not a prefix of the ghost's title, so the ghost stays a ghost.
    EXPECT_TRUE(list.tasks[0].bGhost);
    EXPECT_EQ(list.tasks[0].dwProcessId, 300u);
    // Only the reused handle's class and path are read again.
    EXPECT_EQ(desktop.classReads, 3);
    EXPECT_EQ(desktop.pathReads, 3);
    EXPECT_EQ(list.apps[list.tasks[0].appIndex].path, desktop.paths[300]);
}

// ---- Windows read ahead ----------------------------------------------------

// A desktop of every kind of window the filter and the owner walk meet:
// hidden, unmeasurable, empty, tool windows, owner chains and loops,
// cloaked, ghosts, core windows, the program's own, untitled roots.
void BuildRandomDesktop(FakeDesktop& desktop, uint32_t seed) {
    // Seeded, so two desktops built from one seed are identical.
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Up to 39 windows, and possibly none.
    const int count = static_cast<int>(random() % 40);
    // All windows exist before any is shaped, so an owner can be any of them, including a later
    // window or the window itself.
    for (int i = 0; i < count; ++i) desktop.Add({});
    const std::wstring titles[] = {L"", L"Editor", L"Editor - notes.txt", L"Mail", L"Editor (Not Responding)"};
    const wchar_t* classes[] = {L"AppWindow", L"Ghost", L"Windows.UI.Core.CoreWindow"};
    for (WindowId id : desktop.zOrder) {
        FakeWindow& w = desktop[id];
        if (chance(15)) w.style = 0;
        if (chance(8)) w.rect.reset();
        if (chance(8)) w.rect = Rect{5, 5, 5, 40};
        const uint32_t exStyles[] = {0, TASK_WS_EX_TOOLWINDOW, TASK_WS_EX_APPWINDOW,
                                     TASK_WS_EX_TOOLWINDOW | TASK_WS_EX_APPWINDOW};
        w.exStyle = exStyles[random() % 4];
        // Random owners give chains, self-ownership and loops.
        if (chance(35)) w.owner = desktop.zOrder[random() % desktop.zOrder.size()];
        w.cloaked = chance(5);
        // 85% ordinary windows; the rest are ghosts or core windows in equal measure.
        w.className = classes[chance(85) ? 0 : 1 + random() % 2];
        // pid 300 has no path; pid kSelfPid is the program's own.
        w.pid = chance(5) ? kSelfPid : 100 + 100 * static_cast<uint32_t>(random() % 3);
        w.text = titles[random() % 5];
    }
    // Only with at least one window, which keeps the modulo from dividing by zero.
    if (count && chance(30)) desktop.shell = desktop.zOrder[random() % desktop.zOrder.size()];
    desktop.paths = {{100, L"C:\\Apps\\edit.exe"}, {200, L"C:\\Apps\\mail.exe"}};
}

// measured is cleared after the snapshot is read, so only WindowRect calls made by the model are
// left to catch.
Refreshed RefreshReadAhead(FakeDesktop& desktop, HelperThread* helper) {
    Refreshed out;
    TaskModel model(desktop, out.apps);
    WindowSnapshot snapshot;
    snapshot.Read(desktop, desktop.zOrder, helper);
    desktop.measured.clear();
    // Given before any AddWindow, so every query can be served from the snapshot.
    model.UseSnapshot(&snapshot);
    for (WindowId id : desktop.zOrder) model.AddWindow(id);
    model.MergeGhosts();
    out.tasks = model.TakeTasks();
    // Every rectangle the filter needed was in the snapshot.
    EXPECT_TRUE(desktop.measured.empty());
    return out;
}

TEST(WindowSnapshotTest, ReadingAheadOnTwoThreadsGivesTheSameTasks) {
    HelperThread helper;
    // Odd seeds read ahead on two threads and even seeds on one. The walked result comes from a
    // separate but identical desktop.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        FakeDesktop walked, readAhead;
        BuildRandomDesktop(walked, seed);
        BuildRandomDesktop(readAhead, seed);
        const Refreshed expected = Refresh(walked);
        const Refreshed actual = RefreshReadAhead(readAhead, seed % 2 ? &helper : nullptr);
        ASSERT_EQ(actual.tasks.size(), expected.tasks.size()) << "seed " << seed;
        for (size_t i = 0; i < expected.tasks.size(); ++i) {
            const TaskRecord& a = actual.tasks[i];
            const TaskRecord& e = expected.tasks[i];
            EXPECT_EQ(a.hwndOwner, e.hwndOwner) << "seed " << seed;
            EXPECT_EQ(WindowsOf(a), WindowsOf(e)) << "seed " << seed;
            EXPECT_EQ(a.title, e.title) << "seed " << seed;
            EXPECT_EQ(a.bGhost, e.bGhost) << "seed " << seed;
            EXPECT_EQ(a.dwProcessId, e.dwProcessId) << "seed " << seed;
            EXPECT_EQ(a.appIndex, e.appIndex) << "seed " << seed;
            EXPECT_EQ(a.hIconBig, e.hIconBig) << "seed " << seed;
            EXPECT_EQ(a.hIconSmall, e.hIconSmall) << "seed " << seed;
        }
        ASSERT_EQ(actual.apps.size(), expected.apps.size()) << "seed " << seed;
        // The icon queries must also match in target and order.
        EXPECT_EQ(walked.sends, readAhead.sends) << "seed " << seed;
    }
}

// The caller and the helper run the same function together; the shared counter hands out each
// index once. Indices 0 to 999 then sum to 499500.
TEST(WindowSnapshotTest, HelperSharesTheWorkAndPassesOnWhatItThrows) {
    HelperThread helper;
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> next{0};
        std::atomic<long> sum{0};
        helper.RunTogether([&] {
            for (int i; (i = next.fetch_add(1)) < 1000;) sum += i;
        });
        ASSERT_EQ(sum.load(), 999L * 1000 / 2);
    }
    // Whichever thread meets the failure, the caller gets it and the helper
    // takes the next piece of work.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> next{0};
        EXPECT_THROW(helper.RunTogether([&] {
            for (int i; (i = next.fetch_add(1)) < 100;)
                if (i == 50) throw std::runtime_error("unreadable");
        }),
                     std::runtime_error);
    }
    std::atomic<int> runs{0};
    helper.RunTogether([&] { ++runs; });
    // Two runs means both threads ran the function, so the helper still works after the
    // exceptions.
    EXPECT_EQ(runs.load(), 2);
}

}  // namespace
}  // namespace qv
