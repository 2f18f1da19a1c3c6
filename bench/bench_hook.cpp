// Time of the low-level hooks' per-event decision, in nanoseconds per event.
// The hooks run inside the system's input path, which gives up on a hook that
// is slow, so this decision has to stay far below a microsecond.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/HookLogic.h"
#include "core/Options.h"

namespace {

// Every key reads as up, so the async-state checks in the decisions never see a held key.
class NoKeysDown final : public qv::IKeyState {
public:
    bool IsDown(uint32_t) const override { return false; }
};

template <typename Body>
double NanosPerEvent(size_t eventsPerRound, Body body) {
    using Clock = std::chrono::steady_clock;
    const int rounds = 200000;
    // A tenth of the rounds first, untimed, to warm caches and branch predictors.
    for (int i = 0; i < rounds / 10; ++i) body();  // warm-up
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) body();
    const std::chrono::duration<double, std::nano> ns = Clock::now() - start;
    // Divided over every event: 200000 rounds of the 12-event road taking 1.2 s give 1.2e9 / 2.4e6
    // = 500 ns per event.
    return ns.count() / (static_cast<double>(rounds) * static_cast<double>(eventsPerRound));
}

// Volatile, and each result is added into it, so the compiler cannot drop the decision calls as
// unused.
volatile uint32_t g_sink;

}  // namespace

int main() {
    using namespace qv;
    const NoKeysDown keys;
    // Both replacement flags set, switcher window visible, no popup menu open.
    const HookInputs in{FLAG_REPLACE_ALT_TAB | FLAG_REPLACE_WIN_TAB, true, false};

    // One Alt+Tab, Tab, Tab, Esc, release, plus plain typing in between.
    const std::vector<KeyEvent> road = {
        {HOOK_WM_SYSKEYDOWN, KEY_LMENU, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_SYSKEYDOWN, KEY_TAB, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_SYSKEYUP, KEY_TAB, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_SYSKEYDOWN, KEY_TAB, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_SYSKEYUP, KEY_TAB, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_SYSKEYDOWN, KEY_ESCAPE, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_SYSKEYUP, KEY_ESCAPE, HOOK_LLKHF_ALTDOWN},
        {HOOK_WM_KEYUP, KEY_LMENU, 0},
        {HOOK_WM_KEYDOWN, 0x41, 0},
        {HOOK_WM_KEYUP, 0x41, 0},
        {HOOK_WM_KEYDOWN, 0x20, 0},
        {HOOK_WM_KEYUP, 0x20, 0},
    };
    // Carried across events and across rounds, so each round starts from the state the previous
    // one left.
    HookState state;
    const double keyboard = NanosPerEvent(road.size(), [&] {
        for (const KeyEvent& ev : road) {
            const HookResult r = DecideKeyboard(ev, state, in, keys);
            state = r.state;
            g_sink = g_sink + r.actions.swallow + r.actions.post.value_or(0);
        }
    });

    // Two other messages sit between the vertical and horizontal wheel ones.
    const unsigned mouse_msgs[] = {HOOK_WM_MOUSEWHEEL, 0x200, 0x200, HOOK_WM_MOUSEHWHEEL};
    const double mouse = NanosPerEvent(4, [&] {
        for (const unsigned msg : mouse_msgs) {
            // Puts -120 in the high word of mouseData, where the wheel delta sits: one notch
            // turned toward the user.
            const HookActions a = DecideMouse(msg, -120 * 65536);
            g_sink = g_sink + a.swallow;
        }
    });

    const double tick = NanosPerEvent(1, [&] {
        // A state with left Alt and the timer bit set and no swallowed key, with no option flags.
        const HookResult r = DecideKeyReleaseTick({MODSTATE_LALT | MODSTATE_TIMER, 0}, 0, keys);
        g_sink = g_sink + r.state.modifierState;
    });

    std::printf("keyboard hook decision: %.1f ns/event\n", keyboard);
    std::printf("mouse hook decision:    %.1f ns/event\n", mouse);
    std::printf("watchdog tick decision: %.1f ns/tick\n", tick);
    return 0;
}
