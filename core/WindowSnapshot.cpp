/*
 * Reads the filter's facts for a list of windows ahead of the model's walk, and can split that
 * reading between the calling thread and one long-lived helper thread. Read gives each window a
 * slot in a vector, and both threads claim indexes from a shared atomic counter, so each slot is
 * written by one thread only. After the reading, Read builds a map from window to slot for Find.
 * HelperThread passes the helper a pointer to the caller's work under its mutex and runs the same
 * work on the caller. It then waits until the helper clears m_busy, so the work object is never
 * used after RunTogether returns, and an exception from either run comes back to the caller.
 */
#include "core/WindowSnapshot.h"

#include <atomic>
#include <exception>
#include <utility>
#include <system_error>

namespace qv {

namespace {

// Below this many windows the helper's wake-up costs more than it saves.
constexpr size_t kShareFrom = 8;

}  // namespace

// Each step returns as soon as the filter would stop, leaving the later facts unread with their
// flags false. For example, a visible window with an empty rectangle has rectRead true and
// exStyleRead false.
WindowBasics ReadWindowBasics(TaskPlatform& platform, WindowId hwnd) {
    WindowBasics basics;
    basics.style = platform.WindowStyle(hwnd);
    if (!(basics.style & TASK_WS_VISIBLE)) return basics;
    basics.rect = platform.WindowRect(hwnd);
    basics.rectRead = true;
    if (!basics.rect || IsEmptyRect(*basics.rect)) return basics;
    basics.exStyle = platform.WindowExStyle(hwnd);
    basics.exStyleRead = true;
    if (IsToolWindowOnly(basics.exStyle)) return basics;
    basics.owner = platform.Owner(hwnd);
    basics.ownerRead = true;
    if (basics.owner) return basics;
    basics.text = platform.WindowText(hwnd);
    basics.textRead = true;
    return basics;
}

// m_quit is set under the mutex before the notify, so the helper's wait predicate sees it and Loop
// returns, which lets the join finish.
HelperThread::~HelperThread() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void HelperThread::RunTogether(const std::function<void()>& work) {
    // Creating the thread throws std::system_error when the system refuses; the caller then runs
    // all the work alone.
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { Loop(); });
        } catch (const std::system_error&) {
            work();
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The helper clears m_work when it takes the work and m_busy when it is done, and the wait
        // below watches m_busy.
        m_work = &work;
        m_busy = true;
    }
    m_wake.notify_all();
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    // The helper may still be using work: it is waited for in every case.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_busy; });
    // The caller's own exception takes precedence, and the helper's is used only when the caller's
    // run threw nothing. m_failure is cleared either way, so a later call does not rethrow it.
    if (!failure) failure = std::exchange(m_failure, nullptr);
    m_failure = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void HelperThread::Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The predicate ignores spurious wake-ups and the notifications the helper itself sends to
        // the waiting caller.
        m_wake.wait(lock, [this] { return m_quit || m_work; });
        if (m_quit) return;
        const std::function<void()>* work = m_work;
        m_work = nullptr;
        // The work runs without the lock, so the lock is never held while the work runs.
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*work)();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // m_failure is written under the lock before m_busy drops, so the caller reads it as soon
        // as its wait ends.
        m_failure = failure;
        m_busy = false;
        m_wake.notify_all();
    }
}

void WindowSnapshot::Read(TaskPlatform& platform, const std::vector<WindowId>& windows, HelperThread* helper) {
    Clear();
    // The slots exist before either thread starts, so writes by index never reallocate the vector
    // under the other thread.
    m_basics.resize(windows.size());
    // Each fetch_add hands out one index. With 10 windows the two loops together take 0 to 9 once
    // each, and each loop stops at the first value of 10 or more.
    std::atomic<size_t> next{0};
    const std::function<void()> work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < windows.size();) m_basics[i] = ReadWindowBasics(platform, windows[i]);
    };
    // With no helper, or fewer than kShareFrom windows, the calling thread reads every window.
    if (helper && windows.size() >= kShareFrom) {
        helper->RunTogether(work);
    } else {
        work();
    }
    m_index.reserve(windows.size());
    // A window listed twice keeps its first reading.
    for (size_t i = 0; i < windows.size(); ++i) m_index.emplace(windows[i], i);
}

const WindowBasics* WindowSnapshot::Find(WindowId hwnd) const {
    auto it = m_index.find(hwnd);
    return it == m_index.end() ? nullptr : &m_basics[it->second];
}

void WindowSnapshot::Clear() {
    m_basics.clear();
    m_index.clear();
}

}  // namespace qv
