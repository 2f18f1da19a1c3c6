// Keyboard input injected with SendInput, as a user would type it. Keys still
// held when the object goes away are released, so a failing test never
// leaves Alt or Win down for the next one.
#pragma once

#include <windows.h>

#include <vector>

namespace e2e {

class Keyboard {
public:
    Keyboard() = default;
    ~Keyboard() { ReleaseAll(); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool Down(WORD vk);
    bool Up(WORD vk);
    bool Tap(WORD vk) { return Down(vk) && Up(vk); }
    void ReleaseAll();

private:
    std::vector<WORD> m_held;
};

// One wheel step of `delta` (WHEEL_DELTA units; negative turns the wheel
// toward the user).
bool Wheel(int delta);

}  // namespace e2e
