#include "core/HookLogic.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Options.h"

namespace qv {
namespace {

constexpr uint32_t KEY_LSHIFT = 0xA0;
constexpr uint32_t KEY_A = 0x41;

// The physical keyboard as a set of keys that are down. The hook and the
// watchdog see it only through IKeyState, as they see GetAsyncKeyState.
class FakeKeyboard final : public IKeyState {
public:
    bool IsDown(uint32_t vk) const override {
        switch (vk) {
        case KEY_MENU: return Has(KEY_LMENU) || Has(KEY_RMENU);
        case KEY_SHIFT: return Has(KEY_LSHIFT);
        default: return Has(vk);
        }
    }
    bool Has(uint32_t vk) const { return m_down.count(vk) != 0; }
    void Press(uint32_t vk) { m_down.insert(vk); }
    void Release(uint32_t vk) { m_down.erase(vk); }

private:
    std::set<uint32_t> m_down;
};

enum Kind {
    Down,    // key-down seen by the hook
    Up,      // key-up seen by the hook
    Unseen,  // key goes down where the hook does not see it (before it was installed)
    Missed,  // key goes up where the hook does not see it
    Tick,    // a watchdog tick
};

constexpr bool SW = true;    // the event is swallowed
constexpr bool TAP = true;   // an F23 tap is injected
constexpr auto SET = TimerAction::Set;
constexpr auto KILL = TimerAction::Kill;
constexpr auto NOT = TimerAction::None;

struct Step {
    Kind kind;
    uint32_t vk = 0;
    unsigned post = 0;  // expected SWITCH_* code, 0 for none
    bool swallow = false;
    TimerAction timer = NOT;
    bool tap = false;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    uint32_t options = FLAG_REPLACE_ALT_TAB | FLAG_REPLACE_WIN_TAB;
    bool visible = true;
    bool menuOpen = false;
    // Windows marks events with LLKHF_ALTDOWN while Alt is down; Wine never does.
    bool systemAltFlag = true;
};

std::string Describe(size_t i, const Step& s) {
    static const char* const kinds[] = {"Down", "Up", "Unseen", "Missed", "Tick"};
    std::ostringstream os;
    os << "step " << i << " (" << kinds[s.kind] << " 0x" << std::hex << s.vk << ")";
    return os.str();
}

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class HookSequenceTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(HookSequenceTest, PostsSwallowsAndTimesAsExpected) {
    const Scenario& sc = GetParam();
    const HookInputs in{sc.options, sc.visible, sc.menuOpen};
    FakeKeyboard kb;
    HookState state;
    bool timerRunning = false;

    for (size_t i = 0; i < sc.steps.size(); ++i) {
        const Step& s = sc.steps[i];
        SCOPED_TRACE(Describe(i, s));
        HookActions a;
        switch (s.kind) {
        case Unseen: kb.Press(s.vk); continue;
        case Missed: kb.Release(s.vk); continue;
        case Tick: {
            const HookResult r = DecideKeyReleaseTick(state, sc.options, kb);
            state = r.state;
            a = r.actions;
            break;
        }
        case Down:
        case Up: {
            const bool altDown = kb.IsDown(KEY_MENU);
            if (s.kind == Down) kb.Press(s.vk); else kb.Release(s.vk);
            KeyEvent ev;
            ev.message = s.kind == Down ? (altDown ? HOOK_WM_SYSKEYDOWN : HOOK_WM_KEYDOWN)
                                        : (altDown ? HOOK_WM_SYSKEYUP : HOOK_WM_KEYUP);
            ev.vkCode = s.vk;
            ev.flags = (sc.systemAltFlag && kb.IsDown(KEY_MENU)) ? HOOK_LLKHF_ALTDOWN : 0;
            const HookResult r = DecideKeyboard(ev, state, in, kb);
            state = r.state;
            a = r.actions;
            break;
        }
        }
        EXPECT_EQ(a.post.value_or(0), s.post);
        EXPECT_EQ(a.swallow, s.swallow);
        EXPECT_EQ(a.keyReleaseTimer, s.timer);
        EXPECT_EQ(a.tapF23, s.tap);

        // The timer bit must always tell the truth about the timer.
        if (a.keyReleaseTimer == SET) {
            EXPECT_FALSE(timerRunning) << "timer set twice";
            timerRunning = true;
        }
        if (a.keyReleaseTimer == KILL) timerRunning = false;
        EXPECT_EQ((state.modifierState & MODSTATE_TIMER) != 0, timerRunning);
        EXPECT_EQ(state.modifierState & ~(MODSTATE_KEYS | MODSTATE_TIMER), 0u);
    }
}

constexpr uint32_t LALT = KEY_LMENU, RALT = KEY_RMENU, LWIN = KEY_LWIN, TAB = KEY_TAB,
                   ESC = KEY_ESCAPE, SHIFT = KEY_LSHIFT;

const Scenario kScenarios[] = {
    {"AltTabThreeTimes",
     {{Down, LALT, 0, !SW, SET},
      {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltShiftTab",
     {{Down, LALT, 0, !SW, SET}, {Down, SHIFT},
      {Down, TAB, SWITCH_PREV, SW}, {Up, TAB, 0, SW},
      {Up, SHIFT}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"WinTabAndWinShiftTab",
     {{Down, LWIN, 0, !SW, SET},
      {Down, TAB, SWITCH_NEXT_WIN, SW, NOT, TAP}, {Up, TAB, 0, SW},
      // The injected tap comes back through the hook and passes.
      {Down, KEY_F23}, {Up, KEY_F23},
      {Down, SHIFT}, {Down, TAB, SWITCH_PREV_WIN, SW, NOT, TAP}, {Up, TAB, 0, SW}, {Up, SHIFT},
      // Releasing Win posts nothing: the switcher stays open.
      {Up, LWIN, 0, !SW, KILL}}},
    {"TabAutoRepeat",
     {{Down, LALT, 0, !SW, SET},
      {Down, TAB, SWITCH_NEXT, SW}, {Down, TAB, SWITCH_NEXT, SW}, {Down, TAB, SWITCH_NEXT, SW},
      {Up, TAB, 0, SW}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltAutoRepeatChangesNothing",
     {{Down, LALT, 0, !SW, SET}, {Down, LALT}, {Down, LALT},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltReleasedBeforeTab",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}, {Up, TAB, 0, SW},
      // Only that one key-up was owed: a plain Tab now passes both ways.
      {Down, TAB}, {Up, TAB}}},
    {"AltAlone", {{Down, LALT, 0, !SW, SET}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"BothAlts",
     {{Down, LALT, 0, !SW, SET}, {Down, RALT},
      {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Up, LALT}, {Up, RALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltAndWinTabIsAltTab",
     {{Down, LALT, 0, !SW, SET}, {Down, LWIN},
      {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Up, LWIN}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltUpWhileWinHeld",
     {{Down, LWIN, 0, !SW, SET}, {Down, LALT}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Up, LALT}, {Up, LWIN, 0, !SW, KILL}}},
    {"OtherKeysPassWithAlt",
     {{Down, LALT, 0, !SW, SET}, {Down, KEY_A}, {Up, KEY_A}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltTabNotReplaced",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB}, {Up, TAB}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}},
     FLAG_REPLACE_WIN_TAB},
    {"WinTabNotReplaced",
     {{Down, LWIN, 0, !SW, SET}, {Down, TAB}, {Up, TAB}, {Up, LWIN, 0, !SW, KILL}},
     FLAG_REPLACE_ALT_TAB},
    {"TabWithoutModifierPasses", {{Down, TAB}, {Up, TAB}}},
    {"AltEscWhileShown",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Down, ESC, SWITCH_CANCEL, SW}, {Up, ESC, 0, SW},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"AltEscWhileHidden",
     {{Down, LALT, 0, !SW, SET}, {Down, ESC}, {Up, ESC}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}},
     FLAG_REPLACE_ALT_TAB, false},
    {"AltEscWhileMenuOpen",
     {{Down, LALT, 0, !SW, SET}, {Down, ESC}, {Up, ESC}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}},
     FLAG_REPLACE_ALT_TAB, true, true},
    {"EscWithoutAltPasses", {{Down, ESC}, {Up, ESC}}},
    {"EscIsNotAnOption",  // no option bit is needed for Alt+Esc
     {{Down, LALT, 0, !SW, SET}, {Down, ESC, SWITCH_CANCEL, SW}, {Up, ESC, 0, SW},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}},
     0},
    {"StayOpen",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Up, LALT, 0, !SW, KILL}},
     FLAG_REPLACE_ALT_TAB | FLAG_STAY_OPEN},
    // Alt went down before the hook was installed: it has no bit.
    {"AltHeldBeforeHookOnWindows",
     {{Unseen, LALT}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Up, LALT, SWITCH_ACTIVATE}}},
    {"AltHeldBeforeHookOnWine",
     {{Unseen, LALT}, {Down, TAB}, {Up, TAB}, {Up, LALT, SWITCH_ACTIVATE}},
     FLAG_REPLACE_ALT_TAB, true, false, false},
    {"AltTabOnWine",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Down, ESC, SWITCH_CANCEL, SW}, {Up, ESC, 0, SW}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}},
     FLAG_REPLACE_ALT_TAB, true, false, false},

    // The watchdog.
    {"MissedAltUpActivatesOnNextTick",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB, 0, SW},
      {Missed, LALT}, {Tick, 0, SWITCH_ACTIVATE, !SW, KILL},
      // Fully reset: the next Alt starts the timer again.
      {Down, LALT, 0, !SW, SET}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"TickWhileAltHeldChangesNothing",
     {{Down, LALT, 0, !SW, SET}, {Tick}, {Tick}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},
    {"MissedLeftAltWhileRightHeld",
     {{Down, LALT, 0, !SW, SET}, {Down, RALT}, {Missed, LALT}, {Tick},
      {Missed, RALT}, {Tick, 0, SWITCH_ACTIVATE, !SW, KILL}}},
    {"MissedAltUpWhileWinHeld",
     {{Down, LWIN, 0, !SW, SET}, {Down, LALT}, {Missed, LALT}, {Tick, 0, SWITCH_ACTIVATE},
      {Tick}, {Up, LWIN, 0, !SW, KILL}}},
    {"MissedWinUpStopsTimerWithoutPost",
     {{Down, LWIN, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT_WIN, SW, NOT, TAP}, {Up, TAB, 0, SW},
      {Missed, LWIN}, {Tick, 0, 0, !SW, KILL}}},
    {"MissedAltAndWinUps",
     {{Down, LALT, 0, !SW, SET}, {Down, LWIN}, {Down, KEY_RWIN}, {Missed, LALT}, {Missed, LWIN},
      {Missed, KEY_RWIN}, {Tick, 0, SWITCH_ACTIVATE, !SW, KILL}}},
    {"MissedAltUpStayOpen",
     {{Down, LALT, 0, !SW, SET}, {Missed, LALT}, {Tick, 0, 0, !SW, KILL}},
     FLAG_REPLACE_ALT_TAB | FLAG_STAY_OPEN},
    {"LateTickAfterKeysUp", {{Down, LALT, 0, !SW, SET}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL},
                             {Tick, 0, 0, !SW, KILL}}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, HookSequenceTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

int32_t WheelData(int16_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16);
}

TEST(MouseHookTest, VerticalWheelStepsAndIsSwallowed) {
    struct Case {
        int16_t delta;
        unsigned post;
    };
    for (const Case c : {Case{-120, SWITCH_NEXT}, Case{-1, SWITCH_NEXT}, Case{-360, SWITCH_NEXT},
                         Case{120, SWITCH_PREV}, Case{1, SWITCH_PREV}, Case{0, SWITCH_PREV}}) {
        const HookActions a = DecideMouse(HOOK_WM_MOUSEWHEEL, WheelData(c.delta));
        EXPECT_EQ(a.post.value_or(0), c.post) << c.delta;
        EXPECT_TRUE(a.swallow) << c.delta;
        EXPECT_EQ(a.keyReleaseTimer, NOT);
        EXPECT_FALSE(a.tapF23);
    }
}

TEST(MouseHookTest, OtherMouseEventsPass) {
    for (const unsigned msg : {HOOK_WM_MOUSEHWHEEL, 0x200u /* move */, 0x201u /* left down */}) {
        for (const int16_t delta : {int16_t(-120), int16_t(120)}) {
            const HookActions a = DecideMouse(msg, WheelData(delta));
            EXPECT_FALSE(a.post.has_value()) << msg;
            EXPECT_FALSE(a.swallow) << msg;
        }
    }
}

}  // namespace
}  // namespace qv
