#include "tests/e2e/support/TestWindows.h"

#include <shellapi.h>

#include <algorithm>
#include <future>

#include "tests/e2e/support/Wait.h"

namespace e2e {

namespace {

constexpr wchar_t kClassName[] = L"QuorvexE2ETestWindow";
// Sent by the test thread: the window's own thread calls SetForegroundWindow,
// which the system grants at once to a thread that owns windows.
constexpr UINT kActivateMessage = WM_APP + 1;

bool RegisterWindowClass(WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

TestWindows::TestWindows(std::vector<std::wstring> titles)
    : m_titles(std::move(titles)), m_hwnds(m_titles.size()), m_keysDown(m_titles.size()), m_refusesClose(m_titles.size()),
      m_closeRequests(m_titles.size()), m_activations(m_titles.size()) {
    std::promise<void> created;
    std::future<void> ready = created.get_future();
    m_thread = std::thread([this, &created] {
        m_threadId = ::GetCurrentThreadId();
        RegisterWindowClass(WindowProc);
        // Wine shows a window of its own for the notification area, in front
        // of all others, when the first icon of the display arrives: the
        // program's icon would bring it up among these windows. An icon of
        // ours, added first, brings it up below them instead.
        m_trayOwner = ::CreateWindowExW(0, kClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof icon;
        icon.hWnd = m_trayOwner;
        icon.uFlags = NIF_ICON;
        icon.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        ::Shell_NotifyIconW(NIM_ADD, &icon);
        // Created from the last to the first: each new window comes up
        // active and on top, so window 0 ends in front.
        for (size_t i = m_titles.size(); i-- > 0;) {
            m_slots.push_back(std::make_unique<Slot>(Slot{this, i}));
            const int offset = static_cast<int>(i % 20) * 24;
            m_hwnds[i] = ::CreateWindowExW(0, kClassName, m_titles[i].c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           60 + offset, 60 + offset, 480, 320, nullptr, nullptr,
                                           ::GetModuleHandleW(nullptr), m_slots.back().get());
        }
        created.set_value();
        Run();
    });
    ready.wait();
}

TestWindows::~TestWindows() {
    ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
}

bool TestWindows::Ready() const {
    return std::all_of(m_hwnds.begin(), m_hwnds.end(), [](HWND h) { return h != nullptr; });
}

void TestWindows::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    for (HWND hwnd : m_hwnds) {
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    }
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = m_trayOwner;
    ::Shell_NotifyIconW(NIM_DELETE, &icon);
    ::DestroyWindow(m_trayOwner);
}

bool TestWindows::Activate(size_t i) {
    HWND hwnd = m_hwnds[i];
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(hwnd, kActivateMessage, 0, 0, SMTO_NORMAL, static_cast<UINT>(kTimeout.count()),
                          &ignored);
    return WaitUntil([hwnd] { return ::GetForegroundWindow() == hwnd; });
}

bool TestWindows::Stack() {
    for (size_t i = m_hwnds.size(); i-- > 0;) {
        if (!Activate(i)) return false;
    }
    return WaitUntil([this] { return InFront(); });
}

bool TestWindows::InFront() const {
    size_t next = 0;
    for (HWND h = ::GetTopWindow(nullptr); h && next < m_hwnds.size(); h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h)) continue;
        if (h != m_hwnds[next]) return false;
        ++next;
    }
    return next == m_hwnds.size();
}

int TestWindows::Activations(size_t i) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_activations[i];
}

void TestWindows::RecordActivation(size_t i) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_activations[i];
}

bool TestWindows::SawKeyDown(size_t i, WORD vk) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<WORD>& keys = m_keysDown[i];
    return std::find(keys.begin(), keys.end(), vk) != keys.end();
}

void TestWindows::RefuseClose(size_t i) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusesClose[i] = true;
}

int TestWindows::CloseRequests(size_t i) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closeRequests[i];
}

bool TestWindows::AnswerClose(size_t i) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_closeRequests[i];
    return !m_refusesClose[i];
}

void TestWindows::RecordKey(size_t i, WORD vk) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keysDown[i].push_back(vk);
}

LRESULT CALLBACK TestWindows::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    const auto* slot = reinterpret_cast<const Slot*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case kActivateMessage:
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return ::SetForegroundWindow(hwnd);
    case WM_ACTIVATE:
        if (slot && LOWORD(wParam) != WA_INACTIVE) slot->owner->RecordActivation(slot->index);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (slot) slot->owner->RecordKey(slot->index, static_cast<WORD>(wParam));
        break;
    case WM_CLOSE:
        if (slot && !slot->owner->AnswerClose(slot->index)) return 0;
        break;
    case WM_SYSCOMMAND:
        // A lone Alt press or release would otherwise put the window into
        // menu mode, which takes the next keys away from everyone.
        if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace e2e
