// What the task filter and the title read first of each top-level window,
// read for all windows before the model walks them, so that two threads can
// ask the system at once: where every question is a round trip to the
// window server, the walk spends most of its time waiting on the answers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/TaskPlatform.h"

namespace qv {

// A fact whose flag is false was not read: the filter would not have
// reached it, and the model asks for it itself should it need it.
struct WindowBasics {
    uint32_t style = 0;
    bool rectRead = false;
    std::optional<Rect> rect;
    bool exStyleRead = false;
    uint32_t exStyle = 0;
    bool ownerRead = false;
    WindowId owner = 0;
    bool textRead = false;
    std::wstring text;
};

// Asks, in the filter's order and on its conditions: the style; when the
// window is visible, its rectangle; when that is not empty, the extended
// style; when the window is not a tool window alone, its owner, and when it
// has none, its text (an unowned window is its own root, whose text is the
// task's title).
WindowBasics ReadWindowBasics(TaskPlatform& platform, WindowId hwnd);

// A thread that helps with one piece of work at a time. Started on first
// use; ended and joined by the destructor.
class HelperThread {
public:
    HelperThread() = default;
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs work on the helper thread and on the calling thread at once and
    // returns when both runs are done; what either run throws is thrown
    // here. work must share itself out (for example through an atomic
    // index). Without a helper thread (the system refused one) the calling
    // thread does it all.
    void RunTogether(const std::function<void()>& work);

private:
    void Loop();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const std::function<void()>* m_work = nullptr;  // set while the helper has work
    bool m_busy = false;
    bool m_quit = false;
    std::exception_ptr m_failure;  // what the helper's run threw, for the caller
};

class WindowSnapshot {
public:
    // Reads the basics of every window, with the helper's thread when given
    // one and there are enough windows to share. Replaces what was held.
    void Read(TaskPlatform& platform, const std::vector<WindowId>& windows, HelperThread* helper);
    // nullptr for a window the last Read did not cover.
    const WindowBasics* Find(WindowId hwnd) const;
    void Clear();

private:
    std::vector<WindowBasics> m_basics;
    std::unordered_map<WindowId, size_t> m_index;
};

}  // namespace qv
