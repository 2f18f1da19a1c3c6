#include "tests/e2e/support/Mouse.h"

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "kit/Handle.h"
#include "tests/e2e/support/Wait.h"

namespace e2e {

namespace {

// Absolute input is given in 1/65536 of the primary screen and mapped back
// by truncation: rounding up lands on exactly the pixel meant.
LONG Normalize(LONG v, int size) {
    return static_cast<LONG>((static_cast<LONGLONG>(v) * 65536 + size - 1) / size);
}

// Every event carries its position: the display server may still report
// an older pointer position after a move (under Wine, a window that appears
// under the X pointer does), and an event without one would go there.
INPUT At(POINT screen, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in.mi.dx = Normalize(screen.x, ::GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = Normalize(screen.y, ::GetSystemMetrics(SM_CYSCREEN));
    return in;
}

// Watches for the display server's own report of the pointer at a point:
// a mouse move that no program injected. Wine passes such a report on when
// the thread that owns the window under the pointer next reads its display
// events, and that thread reads them in order; once the report has come
// through, so has every older one of that thread. The low-level hook runs on
// a thread of its own, which takes the messages the hook needs.
class DisplayReportWatch {
public:
    explicit DisplayReportWatch(POINT at) {
        s_at = at;
        s_seen = false;
        std::promise<bool> hooked;
        std::future<bool> ready = hooked.get_future();
        m_thread = std::thread([this, &hooked] {
            MSG msg;
            ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue for the quit message
            m_threadId = ::GetCurrentThreadId();
            kit::UniqueHook hook(::SetWindowsHookExW(WH_MOUSE_LL, Hook, ::GetModuleHandleW(nullptr), 0));
            hooked.set_value(static_cast<bool>(hook));
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            }
        });
        m_hooked = ready.get();
    }
    ~DisplayReportWatch() {
        ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    DisplayReportWatch(const DisplayReportWatch&) = delete;
    DisplayReportWatch& operator=(const DisplayReportWatch&) = delete;

    bool Hooked() const { return m_hooked; }
    bool Seen() const { return s_seen; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* ms = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        if (code == HC_ACTION && wParam == WM_MOUSEMOVE && !(ms->flags & LLMHF_INJECTED) && ms->pt.x == s_at.x &&
            ms->pt.y == s_at.y)
            s_seen = true;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // The hook procedure has no context of its own; one watch at a time.
    static inline POINT s_at{};
    static inline std::atomic<bool> s_seen{false};
    std::thread m_thread;
    DWORD m_threadId = 0;
    bool m_hooked = false;
};

// All presses in one SendInput call, so that nothing comes between them
// and a pair stays well within the double-click time.
bool Clicks(POINT screen, size_t count, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    if (!MoveMouseTo(screen)) return false;
    std::vector<INPUT> ins;
    for (size_t i = 0; i < count; ++i) {
        ins.push_back(At(screen, down));
        ins.push_back(At(screen, up));
    }
    const UINT n = static_cast<UINT>(ins.size());
    return ::SendInput(n, ins.data(), sizeof(INPUT)) == n;
}

}  // namespace

bool MoveMouseTo(POINT screen) {
    // A window shown or resized under the display server's pointer gets a
    // report of the pointer entering it, at wherever the pointer was then.
    // Wine makes a mouse move of it only when the window's thread reads it,
    // on a busy machine after the input sent here: the pointer then jumps
    // back between a press and its release, and the click is lost. So the
    // display server's pointer moves too (SetCursorPos moves it only when
    // the position changes, hence the step from one pixel aside), and the
    // move is done once the server's report of it has come through, after
    // every older one of the same thread.
    DisplayReportWatch watch(screen);
    if (!watch.Hooked()) return false;
    ::SetCursorPos(screen.x > 0 ? screen.x - 1 : screen.x + 1, screen.y);
    ::SetCursorPos(screen.x, screen.y);
    // The injected move is what a user's hand makes.
    INPUT in = At(screen, 0);
    if (::SendInput(1, &in, sizeof in) != 1) return false;
    return WaitUntil([&] {
        POINT at{};
        return watch.Seen() && ::GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
    });
}

bool Click(POINT screen) { return Clicks(screen, 1); }

bool DoubleClick(POINT screen) { return Clicks(screen, 2); }

bool RightClick(POINT screen) { return Clicks(screen, 1, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

POINT CenterOf(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

}  // namespace e2e
