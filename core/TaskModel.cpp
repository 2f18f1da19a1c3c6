#include "core/TaskModel.h"

#include <algorithm>

#include "core/OwnerRoot.h"
#include "core/TaskIcons.h"

namespace qv {

namespace {

const wchar_t kCoreWindowClass[] = L"Windows.UI.Core.CoreWindow";
const wchar_t kGhostClass[] = L"Ghost";
const wchar_t kFrameHostName[] = L"ApplicationFrameHost.exe";

std::wstring FileNameOf(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The title ends at the first NUL and holds at most 255 characters, as the
// 256-character buffer of the system call would.
std::wstring CutTitle(std::wstring text) {
    size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    if (text.size() > TASK_MAX_TITLE) text.resize(TASK_MAX_TITLE);
    return text;
}

}  // namespace

TaskModel::TaskModel(TaskPlatform& platform, std::vector<AppInfo>& apps, ProgramFacts* facts)
    : m_platform(platform), m_apps(apps), m_facts(facts), m_shellIcons(facts) {}

std::vector<TaskRecord> TaskModel::TakeTasks() {
    std::vector<TaskRecord> tasks;
    tasks.swap(m_tasks);
    // What outlives a refresh: the program facts, and the class and process
    // of each window it saw. Everything else is asked anew.
    m_shellIcons.Clear();
    m_shellWindow.reset();
    m_appOfProcess.clear();
    m_snapshot = nullptr;
    for (auto it = m_windows.begin(); it != m_windows.end();)
        it = it->second.seenIn == m_refresh ? std::next(it) : m_windows.erase(it);
    ++m_refresh;
    if (m_facts) m_facts->EndRefresh();
    return tasks;
}

// A window handle names one window until it is destroyed, and a destroyed
// window's handle comes back only after many other windows took its slot:
// a window missing from one refresh is forgotten.
TaskModel::WindowFacts& TaskModel::FactsOf(WindowId hwnd) {
    WindowFacts& facts = m_windows[hwnd];
    facts.seenIn = m_refresh;
    return facts;
}

const std::wstring& TaskModel::ClassNameOf(WindowId hwnd) {
    WindowFacts& facts = FactsOf(hwnd);
    // An empty answer is a failed call, which the next refresh asks again.
    if (!facts.className || facts.className->empty()) facts.className = m_platform.ClassName(hwnd);
    return *facts.className;
}

uint32_t TaskModel::ProcessIdOf(WindowId hwnd) {
    WindowFacts& facts = FactsOf(hwnd);
    if (!facts.processId || *facts.processId == 0) facts.processId = m_platform.WindowProcessId(hwnd);
    return *facts.processId;
}

uint32_t TaskModel::StyleOf(WindowId hwnd) {
    const WindowBasics* known = Known(hwnd);
    return known ? known->style : m_platform.WindowStyle(hwnd);
}

std::optional<Rect> TaskModel::RectOf(WindowId hwnd) {
    const WindowBasics* known = Known(hwnd);
    return known && known->rectRead ? known->rect : m_platform.WindowRect(hwnd);
}

uint32_t TaskModel::ExStyleOf(WindowId hwnd) {
    const WindowBasics* known = Known(hwnd);
    return known && known->exStyleRead ? known->exStyle : m_platform.WindowExStyle(hwnd);
}

WindowId TaskModel::OwnerOf(WindowId hwnd) {
    const WindowBasics* known = Known(hwnd);
    return known && known->ownerRead ? known->owner : m_platform.Owner(hwnd);
}

std::wstring TaskModel::TextOf(WindowId hwnd) {
    const WindowBasics* known = Known(hwnd);
    return known && known->textRead ? known->text : m_platform.WindowText(hwnd);
}

WindowId TaskModel::OwnerRoot(WindowId hwnd) {
    if (!m_shellWindow) m_shellWindow = m_platform.ShellWindow();
    return qv::OwnerRoot(hwnd, *m_shellWindow, [this](WindowId w) { return OwnerOf(w); });
}

std::wstring TaskModel::TaskTitle(WindowId root, WindowId hwnd) {
    std::wstring text = TextOf(root);
    if (text.empty()) text = TextOf(hwnd);
    return CutTitle(std::move(text));
}

void TaskModel::AddWindow(WindowId hwnd) {
    if (!(StyleOf(hwnd) & TASK_WS_VISIBLE)) return;
    std::optional<Rect> rect = RectOf(hwnd);
    if (!rect || IsEmptyRect(*rect)) return;
    uint32_t exStyle = ExStyleOf(hwnd);
    if (IsToolWindowOnly(exStyle)) return;

    const WindowId root = OwnerRoot(hwnd);
    if (m_platform.IsCloaked(hwnd)) return;
    if (root != hwnd && m_platform.IsCloaked(root)) return;

    const std::wstring& className = ClassNameOf(hwnd);
    if (className == kCoreWindowClass) return;
    const bool ghost = className == kGhostClass;

    for (TaskRecord& task : m_tasks) {
        if (task.hwndOwner != root) continue;
        if (task.nWindows < TASK_MAX_WINDOWS) task.hwnds[task.nWindows++] = hwnd;
        return;
    }

    TaskRecord task;
    task.dwProcessId = ProcessIdOf(root);
    if (task.dwProcessId == m_platform.CurrentProcessId()) return;
    task.hwndOwner = root;
    task.hwnds[0] = hwnd;
    task.nWindows = 1;
    task.bGhost = ghost;
    task.title = TaskTitle(root, hwnd);
    task.appIndex = AppIndexOf(root, task.dwProcessId);
    TaskIcons icons = GetWindowIcons(m_platform, root, m_apps[task.appIndex].path, &m_shellIcons);
    task.hIconBig = icons.big;
    task.hIconSmall = icons.small;
    m_tasks.push_back(std::move(task));
}

std::wstring TaskModel::DescribeApp(const std::wstring& path) {
    if (path.empty()) return m_platform.ResourceString(IDS_UNKNOWN_APP);
    std::wstring fileName = FileNameOf(path);
    if (m_platform.EqualNoCase(fileName, kFrameHostName))
        return m_platform.ResourceString(IDS_METRO_APP);
    std::wstring description = m_facts ? m_facts->Description(path) : m_platform.FileDescription(path);
    return description.empty() ? fileName : description;
}

int TaskModel::FindOrAddApp(uint32_t processId) { return FindOrAddAppOfPath(m_platform.ProcessImagePath(processId)); }

int TaskModel::FindOrAddAppOfPath(std::wstring path) {
    for (size_t i = 0; i < m_apps.size(); ++i) {
        if (m_platform.EqualNoCase(m_apps[i].path, path)) return static_cast<int>(i);
    }
    AppInfo app;
    app.description = DescribeApp(path);
    app.path = std::move(path);
    m_apps.push_back(std::move(app));
    return static_cast<int>(m_apps.size() - 1);
}

// Within a refresh a process's windows share its entry. Its image path is
// kept with the window across refreshes: the window lives no longer than
// its process, so while the window is seen no other process can have taken
// the process's id.
int TaskModel::AppIndexOf(WindowId root, uint32_t processId) {
    auto it = m_appOfProcess.find(processId);
    if (it != m_appOfProcess.end() && it->second < static_cast<int>(m_apps.size())) return it->second;
    WindowFacts& facts = FactsOf(root);
    // An empty answer is a failed call, which the next refresh asks again.
    if (!facts.imagePath || facts.imagePath->empty()) facts.imagePath = m_platform.ProcessImagePath(processId);
    const int index = FindOrAddAppOfPath(*facts.imagePath);
    m_appOfProcess[processId] = index;
    return index;
}

bool TaskModel::IsIconHeld(IconId icon) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [icon](const TaskRecord& task) {
        return task.hIconBig == icon || task.hIconSmall == icon;
    });
}

void TaskModel::MergeGhosts() {
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (!m_tasks[i].bGhost) continue;
        for (size_t j = 0; j < m_tasks.size(); ++j) {
            if (j == i) continue;
            const std::wstring& candidate = m_tasks[j].title;
            // The candidate's whole title must begin the ghost's title.
            if (m_tasks[i].title.compare(0, candidate.size(), candidate) != 0) continue;

            TaskRecord match = std::move(m_tasks[j]);
            m_tasks.erase(m_tasks.begin() + static_cast<std::ptrdiff_t>(j));
            if (j < i) --i;
            TaskRecord& ghost = m_tasks[i];
            ghost.bGhost = match.bGhost;
            ghost.dwProcessId = match.dwProcessId;
            ghost.appIndex = match.appIndex;
            // A handle some remaining task still shows (a shared system icon,
            // the same class icon) must outlive the removed task.
            auto release = [this](IconId icon) {
                if (icon && !IsIconHeld(icon) && !(m_facts && m_facts->Owns(icon))) m_platform.DestroyIcon(icon);
            };
            release(match.hIconBig);
            if (match.hIconSmall != match.hIconBig) release(match.hIconSmall);
            break;
        }
    }
}

}  // namespace qv
