#include "core/HookLogic.h"

#include "core/Options.h"

namespace qv {
namespace {

constexpr uint32_t kAltBits = MODSTATE_LALT | MODSTATE_RALT;
constexpr uint32_t kWinBits = MODSTATE_LWIN | MODSTATE_RWIN;

uint32_t ModifierBit(uint32_t vk) {
    switch (vk) {
    case KEY_LMENU: return MODSTATE_LALT;
    case KEY_RMENU: return MODSTATE_RALT;
    case KEY_LWIN: return MODSTATE_LWIN;
    case KEY_RWIN: return MODSTATE_RWIN;
    default: return 0;
    }
}

uint32_t PassedBit(uint32_t vk) {
    switch (vk) {
    case KEY_TAB: return PASSED_TAB;
    case KEY_ESCAPE: return PASSED_ESCAPE;
    default: return 0;
    }
}

// The timer and MODSTATE_TIMER stop together once the last modifier is up.
void StopTimerIfNoKeys(HookResult& r) {
    if ((r.state.modifierState & MODSTATE_KEYS) == 0 && (r.state.modifierState & MODSTATE_TIMER)) {
        r.state.modifierState &= ~MODSTATE_TIMER;
        r.actions.keyReleaseTimer = TimerAction::Kill;
    }
}

void SwallowDown(HookResult& r, uint32_t vk, unsigned code) {
    r.actions.post = code;
    r.actions.swallow = true;
    r.state.swallowedKey = vk;
}

void OnKeyDown(const KeyEvent& ev, const HookInputs& in, const IKeyState& keys, HookResult& r) {
    const uint32_t mods = r.state.modifierState;
    const bool altHeld = (ev.flags & HOOK_LLKHF_ALTDOWN) || (mods & kAltBits);

    if (ev.vkCode == KEY_TAB) {
        // Alt is tried first, so with Alt and Win both held Alt+Tab wins.
        // Win counts only by the hook's own bits: the system has no flag for it.
        if ((in.options & FLAG_REPLACE_ALT_TAB) && altHeld) {
            SwallowDown(r, KEY_TAB, keys.IsDown(KEY_SHIFT) ? SWITCH_PREV : SWITCH_NEXT);
        } else if ((in.options & FLAG_REPLACE_WIN_TAB) && (mods & kWinBits)) {
            SwallowDown(r, KEY_TAB, keys.IsDown(KEY_SHIFT) ? SWITCH_PREV_WIN : SWITCH_NEXT_WIN);
            // A key between Win's down and up keeps the shell from opening
            // the Start menu when Win is released.
            r.actions.tapF23 = true;
        }
        return;
    }
    if (ev.vkCode == KEY_ESCAPE) {
        // With a popup menu open, Esc belongs to the menu.
        if (altHeld && in.switcherVisible && !in.menuOpen) SwallowDown(r, KEY_ESCAPE, SWITCH_CANCEL);
        return;
    }
    if (const uint32_t bit = ModifierBit(ev.vkCode)) {
        r.state.modifierState |= bit;
        if (!(mods & MODSTATE_TIMER)) {
            r.state.modifierState |= MODSTATE_TIMER;
            r.actions.keyReleaseTimer = TimerAction::Set;
        }
    }
}

// Once the system has seen a key go down, it must see it go up: a key-down
// of the remembered key that passes on (an auto-repeat after Alt's release,
// say) ends the swallowing.
void NotePassedKeyDown(const KeyEvent& ev, HookResult& r) {
    if (r.actions.swallow) return;
    if (r.state.swallowedKey == ev.vkCode) r.state.swallowedKey = 0;
    r.state.passedKeys |= PassedBit(ev.vkCode);
}

void OnKeyUp(const KeyEvent& ev, const HookInputs& in, HookResult& r) {
    const bool systemHoldsIt = (r.state.passedKeys & PassedBit(ev.vkCode)) != 0;
    r.state.passedKeys &= ~PassedBit(ev.vkCode);
    if (const uint32_t bit = ModifierBit(ev.vkCode)) {
        r.state.modifierState &= ~bit;
        StopTimerIfNoKeys(r);
        // An Alt release with no key bit left ends the switch, also when the
        // Alt went down before the hook was installed.
        if ((bit & kAltBits) && !(in.options & FLAG_STAY_OPEN) &&
            (r.state.modifierState & MODSTATE_KEYS) == 0) {
            r.actions.post = SWITCH_ACTIVATE;
        }
        return;
    }
    if (r.state.swallowedKey != 0 && r.state.swallowedKey == ev.vkCode) {
        r.state.swallowedKey = 0;
        // Tab held before Alt went down: its first key-down passed on.
        r.actions.swallow = !systemHoldsIt;
    }
}

}  // namespace

HookResult DecideKeyboard(const KeyEvent& ev, const HookState& state, const HookInputs& in,
                          const IKeyState& keys) {
    HookResult r{state, {}};
    switch (ev.message) {
    case HOOK_WM_KEYDOWN:
    case HOOK_WM_SYSKEYDOWN:
        OnKeyDown(ev, in, keys, r);
        NotePassedKeyDown(ev, r);
        break;
    case HOOK_WM_KEYUP:
    case HOOK_WM_SYSKEYUP: OnKeyUp(ev, in, r); break;
    default: break;
    }
    return r;
}

HookActions DecideMouse(unsigned message, int32_t mouseData) {
    HookActions a;
    if (message == HOOK_WM_MOUSEWHEEL) {
        // The delta sits in the high word, so the sign of the whole value is
        // its sign: negative is a turn toward the user.
        a.post = mouseData < 0 ? SWITCH_NEXT : SWITCH_PREV;
        a.postParam = SWITCH_FROM_WHEEL;
        a.swallow = true;
    }
    return a;
}

HookResult DecideKeyReleaseTick(const HookState& state, uint32_t options, const IKeyState& keys) {
    HookResult r{state, {}};
    uint32_t& s = r.state.modifierState;
    if ((s & kAltBits) && !keys.IsDown(KEY_MENU)) {
        s &= ~kAltBits;
        if (!(options & FLAG_STAY_OPEN)) r.actions.post = SWITCH_ACTIVATE;
    }
    if ((s & MODSTATE_LWIN) && !keys.IsDown(KEY_LWIN)) s &= ~MODSTATE_LWIN;
    if ((s & MODSTATE_RWIN) && !keys.IsDown(KEY_RWIN)) s &= ~MODSTATE_RWIN;
    // A Tab or Esc whose key-up went by the hook: the system has it up.
    uint32_t& passed = r.state.passedKeys;
    if ((passed & PASSED_TAB) && !keys.IsDown(KEY_TAB)) passed &= ~PASSED_TAB;
    if ((passed & PASSED_ESCAPE) && !keys.IsDown(KEY_ESCAPE)) passed &= ~PASSED_ESCAPE;
    if ((s & MODSTATE_KEYS) == 0) {
        // Killed whether or not the bit is set: a tick that finds no key left
        // has nothing more to watch, and killing a stopped timer is harmless.
        s &= ~MODSTATE_TIMER;
        r.actions.keyReleaseTimer = TimerAction::Kill;
    }
    return r;
}

}  // namespace qv
