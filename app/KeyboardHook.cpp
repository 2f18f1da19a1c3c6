// The hooks only gather what the decision needs, ask core, and carry out the
// answer; the switcher acts later, on the posted commands.
#include "app/Hooks.h"

#include "app/SwitchApp.h"
#include "core/HookLogic.h"

// Core keeps its own copies of the system numbers it reads.
static_assert(qv::HOOK_WM_KEYDOWN == WM_KEYDOWN && qv::HOOK_WM_KEYUP == WM_KEYUP &&
              qv::HOOK_WM_SYSKEYDOWN == WM_SYSKEYDOWN && qv::HOOK_WM_SYSKEYUP == WM_SYSKEYUP &&
              qv::HOOK_WM_MOUSEWHEEL == WM_MOUSEWHEEL && qv::HOOK_WM_MOUSEHWHEEL == WM_MOUSEHWHEEL &&
              qv::HOOK_LLKHF_ALTDOWN == LLKHF_ALTDOWN);
static_assert(qv::KEY_TAB == VK_TAB && qv::KEY_SHIFT == VK_SHIFT && qv::KEY_MENU == VK_MENU &&
              qv::KEY_ESCAPE == VK_ESCAPE && qv::KEY_LWIN == VK_LWIN && qv::KEY_RWIN == VK_RWIN &&
              qv::KEY_F23 == VK_F23 && qv::KEY_LMENU == VK_LMENU && qv::KEY_RMENU == VK_RMENU);

namespace {

class AsyncKeyState final : public qv::IKeyState {
public:
    bool IsDown(uint32_t vk) const override { return (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }
};

// Wrapped in an F23 tap, the Win key's release no longer counts as a lone
// Win press, so the shell does not open the Start menu after Win+Tab.
void TapF23() {
    const BYTE scan = static_cast<BYTE>(::MapVirtualKeyW(VK_F23, MAPVK_VK_TO_VSC));
    ::keybd_event(VK_F23, scan, KEYEVENTF_EXTENDEDKEY, 0);
    ::keybd_event(VK_F23, scan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

// Results are not checked: a lost post loses one command, and a lost
// key-up is caught by the watchdog.
void Carry(const qv::HookActions& a) {
    // Without the switcher window a post with a NULL window would land in the
    // thread's own queue and SetTimer would make a thread timer; skip both.
    HWND hwnd = theApp.MainWindow();
    if (hwnd) {
        if (a.post) ::PostMessageW(hwnd, qv::WM_SWITCHER, *a.post, a.postParam);
        if (a.keyReleaseTimer == qv::TimerAction::Set)
            ::SetTimer(hwnd, qv::TIMER_KEY_RELEASE, qv::KEY_RELEASE_PERIOD_MS, nullptr);
        else if (a.keyReleaseTimer == qv::TimerAction::Kill)
            ::KillTimer(hwnd, qv::TIMER_KEY_RELEASE);
    }
    // The tap comes back through this hook, so the state is already stored.
    if (a.tapF23) TapF23();
}

}  // namespace

LRESULT CSwitchApp::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode != HC_ACTION) return ::CallNextHookEx(m_hKeyboardHook, nCode, wParam, lParam);

    const auto* kb = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const qv::KeyEvent ev{static_cast<unsigned>(wParam), kb->vkCode, kb->flags};
    HWND hwnd = MainWindow();
    const qv::HookInputs in{m_dwFlags, hwnd && ::IsWindowVisible(hwnd), m_pbMenuOpen && *m_pbMenuOpen};

    const qv::HookResult r =
        qv::DecideKeyboard(ev, {m_dwModifierState, m_nSwallowedKey, m_dwPassedKeys}, in, AsyncKeyState());
    m_dwModifierState = r.state.modifierState;
    m_nSwallowedKey = r.state.swallowedKey;
    m_dwPassedKeys = r.state.passedKeys;
    Carry(r.actions);
    return r.actions.swallow ? 1 : ::CallNextHookEx(m_hKeyboardHook, nCode, wParam, lParam);
}

LRESULT CALLBACK LowLevelKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
    return theApp.KeyboardHookProc(nCode, wParam, lParam);
}

LRESULT CALLBACK LowLevelMouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION) {
        const auto* ms = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        const qv::HookActions a = qv::DecideMouse(static_cast<unsigned>(wParam), static_cast<int32_t>(ms->mouseData));
        Carry(a);
        if (a.swallow) return 1;
    }
    return ::CallNextHookEx(theApp.m_hMouseHook, nCode, wParam, lParam);
}

void OnKeyReleaseTick() {
    const qv::HookState state{theApp.m_dwModifierState, theApp.m_nSwallowedKey, theApp.m_dwPassedKeys};
    const qv::HookResult r = qv::DecideKeyReleaseTick(state, theApp.m_dwFlags, AsyncKeyState());
    theApp.m_dwModifierState = r.state.modifierState;
    theApp.m_dwPassedKeys = r.state.passedKeys;
    Carry(r.actions);
}
