// Top-level windows of the driver's own, each a task for the switcher: plain
// overlapped windows with distinct titles, owned by a thread of their own
// that pumps their messages while the test thread injects input. Each
// window records the keys it receives, so a test can tell a key that was
// passed on from one that was swallowed.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class TestWindows {
public:
    explicit TestWindows(std::vector<std::wstring> titles);
    ~TestWindows();
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    // True when every window was created.
    bool Ready() const;
    size_t size() const { return m_titles.size(); }
    HWND operator[](size_t i) const { return m_hwnds[i]; }
    const std::wstring& Title(size_t i) const { return m_titles[i]; }

    // Brings window i to the foreground and to the top of the z-order from
    // its own thread, and waits until the system reports it there. Under
    // Wine the activation alone need not raise the window.
    bool Activate(size_t i);
    // Activates the windows from the last to the first and waits until they
    // lie in z-order 0, 1, 2... in front of every other visible window.
    bool Stack();
    // How many times window i has been activated, by anyone: a window's own
    // record, which sees an activation that lasted only a moment.
    int Activations(size_t i) const;

    // Whether window i received a key-down of vk (WM_KEYDOWN or WM_SYSKEYDOWN).
    bool SawKeyDown(size_t i, WORD vk) const;

    // From now on window i ignores requests to close, as a program that
    // asks first and is never answered.
    void RefuseClose(size_t i);
    // How many requests to close (WM_CLOSE) window i has received.
    int CloseRequests(size_t i) const;

private:
    struct Slot {
        TestWindows* owner;
        size_t index;
    };
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Run();
    void RecordKey(size_t i, WORD vk);
    // Counts a request to close window i; false when the window refuses it.
    bool AnswerClose(size_t i);
    void RecordActivation(size_t i);
    // Whether the visible top-level windows begin with ours, in order.
    bool InFront() const;

    std::vector<std::wstring> m_titles;
    std::vector<HWND> m_hwnds;
    std::vector<std::unique_ptr<Slot>> m_slots;
    HWND m_trayOwner = nullptr;  // a hidden window holding a tray icon of ours
    DWORD m_threadId = 0;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::vector<std::vector<WORD>> m_keysDown;
    std::vector<bool> m_refusesClose;
    std::vector<int> m_closeRequests;
    std::vector<int> m_activations;
};

}  // namespace e2e
