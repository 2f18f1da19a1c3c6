#include "tests/e2e/support/Mouse.h"

#include <vector>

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
    // SetCursorPos also moves the display server's own pointer, so that its
    // later reports agree; the injected move is what a user's hand makes.
    ::SetCursorPos(screen.x, screen.y);
    INPUT in = At(screen, 0);
    if (::SendInput(1, &in, sizeof in) != 1) return false;
    return WaitUntil([&] {
        POINT at{};
        return ::GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
    });
}

bool Click(POINT screen) { return Clicks(screen, 1); }

bool DoubleClick(POINT screen) { return Clicks(screen, 2); }

bool RightClick(POINT screen) { return Clicks(screen, 1, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

POINT CenterOf(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

}  // namespace e2e
