// What the low-level keyboard and mouse hooks and the key-release watchdog
// do with one event, as data. The Win32 side reads the event, asks here, and
// carries the actions out; nothing here touches the system.
#pragma once

#include <cstdint>
#include <optional>

namespace qv {

// The few system numbers the decisions read (their Win32 values).
constexpr unsigned HOOK_WM_KEYDOWN = 0x100;
constexpr unsigned HOOK_WM_KEYUP = 0x101;
constexpr unsigned HOOK_WM_SYSKEYDOWN = 0x104;
constexpr unsigned HOOK_WM_SYSKEYUP = 0x105;
constexpr unsigned HOOK_WM_MOUSEWHEEL = 0x20A;
constexpr unsigned HOOK_WM_MOUSEHWHEEL = 0x20E;
constexpr uint32_t HOOK_LLKHF_ALTDOWN = 0x20;

constexpr uint32_t KEY_TAB = 0x09;
constexpr uint32_t KEY_SHIFT = 0x10;
constexpr uint32_t KEY_MENU = 0x12;
constexpr uint32_t KEY_ESCAPE = 0x1B;
constexpr uint32_t KEY_LWIN = 0x5B;
constexpr uint32_t KEY_RWIN = 0x5C;
constexpr uint32_t KEY_F23 = 0x86;
constexpr uint32_t KEY_LMENU = 0xA4;
constexpr uint32_t KEY_RMENU = 0xA5;

constexpr unsigned KEY_RELEASE_PERIOD_MS = 1000;

constexpr uint32_t PASSED_TAB = 0x1;
constexpr uint32_t PASSED_ESCAPE = 0x2;

// Whether the system holds a key down now (its asynchronous key state). The
// hook asks it for Shift when it turns Tab into a command; the watchdog asks
// it for Alt, Win, Tab and Esc.
class IKeyState {
public:
    virtual bool IsDown(uint32_t vk) const = 0;

protected:
    ~IKeyState() = default;
};

// One keyboard hook event (HC_ACTION only).
struct KeyEvent {
    unsigned message;  // WM_KEYDOWN, WM_SYSKEYUP, ...
    uint32_t vkCode;
    uint32_t flags;  // LLKHF_*
};

// What the hook keeps between events (MODSTATE_* bits, swallowed key code).
struct HookState {
    uint32_t modifierState = 0;
    uint32_t swallowedKey = 0;
    // PASSED_* bits: Tab and Esc went down through the hook to the system, and
    // their key-up has not come by. The system needs that key-up, swallowed
    // key or not.
    uint32_t passedKeys = 0;

    bool operator==(const HookState& o) const {
        return modifierState == o.modifierState && swallowedKey == o.swallowedKey && passedKeys == o.passedKeys;
    }
};

// What the hook reads of the rest of the program.
struct HookInputs {
    uint32_t options = 0;  // FLAG_* word
    bool switcherVisible = false;
    bool menuOpen = false;
};

enum class TimerAction { None, Set, Kill };

struct HookActions {
    std::optional<unsigned> post;  // SWITCH_* code for WM_SWITCHER
    uint32_t postParam = 0;        // its lParam
    TimerAction keyReleaseTimer = TimerAction::None;
    bool tapF23 = false;
    bool swallow = false;
};

struct HookResult {
    HookState state;
    HookActions actions;
};

HookResult DecideKeyboard(const KeyEvent& ev, const HookState& state, const HookInputs& in,
                          const IKeyState& keys);

// One mouse hook event (HC_ACTION only); mouseData as a signed value.
HookActions DecideMouse(unsigned message, int32_t mouseData);

// One tick of the key-release watchdog: drops the modifier bits of keys that
// are up although their key-up never reached the hook.
HookResult DecideKeyReleaseTick(const HookState& state, uint32_t options, const IKeyState& keys);

}  // namespace qv
