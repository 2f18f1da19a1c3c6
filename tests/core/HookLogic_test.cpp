#include "core/HookLogic.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Options.h"

namespace qv {
namespace {

constexpr uint32_t KEY_LSHIFT = 0xA0;
constexpr uint32_t KEY_A = 0x41;

// The system's key state as a set of keys that are down. The hook and the
// watchdog see it only through IKeyState, as they see GetAsyncKeyState: an
// event changes it only after the hook has let the event pass.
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
    // Whether vk is the one Alt key that is down.
    bool IsOnlyAlt(uint32_t vk) const { return Has(vk) && !Has(vk == KEY_LMENU ? KEY_RMENU : KEY_LMENU); }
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
            const bool isAlt = s.vk == KEY_LMENU || s.vk == KEY_RMENU;
            const bool altAfter = s.kind == Down ? altDown || isAlt : altDown && !(isAlt && kb.IsOnlyAlt(s.vk));
            KeyEvent ev;
            ev.message = s.kind == Down ? (altDown ? HOOK_WM_SYSKEYDOWN : HOOK_WM_KEYDOWN)
                                        : (altDown ? HOOK_WM_SYSKEYUP : HOOK_WM_KEYUP);
            ev.vkCode = s.vk;
            ev.flags = (sc.systemAltFlag && altAfter) ? HOOK_LLKHF_ALTDOWN : 0;
            const HookResult r = DecideKeyboard(ev, state, in, kb);
            state = r.state;
            a = r.actions;
            if (!a.swallow) {
                if (s.kind == Down) kb.Press(s.vk); else kb.Release(s.vk);
            }
            break;
        }
        }
        EXPECT_EQ(a.post.value_or(0), s.post);
        EXPECT_EQ(a.postParam, 0u);  // keys may show the switcher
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

    // Once a key-down of the swallowed key passes on, the system must see its
    // key-up as well, or the key stays down for every program.
    {"TabRepeatAfterAltReleasePassesItsKeyUp",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Up, LALT, SWITCH_ACTIVATE, !SW, KILL},
      {Down, TAB}, {Up, TAB}}},
    {"EscRepeatAfterAltReleasePassesItsKeyUp",
     {{Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Down, ESC, SWITCH_CANCEL, SW},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}, {Down, ESC}, {Up, ESC},
      // Esc took Tab's place in the memory; the system never saw Tab go down.
      {Up, TAB}}},
    {"TabHeldBeforeAltKeepsItsKeyUp",
     {{Down, TAB}, {Down, LALT, 0, !SW, SET}, {Down, TAB, SWITCH_NEXT, SW}, {Up, TAB},
      {Up, LALT, SWITCH_ACTIVATE, !SW, KILL}}},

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
        EXPECT_EQ(a.postParam, SWITCH_FROM_WHEEL) << c.delta;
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

// Random key sequences through the hook and the watchdog, as a user, other
// programs and a busy system could produce them: any order of the keys that
// matter, auto-repeats, wheel notches, and key-ups the hook never sees (the
// system does).
class RandomKeyboard {
public:
    explicit RandomKeyboard(uint32_t seed) : m_rng(seed) {}

    // Runs one sequence from a freshly installed hook; false when a check
    // failed, and then Report() tells the sequence and the check.
    bool RunSequence();
    std::string Report() const;
    long events() const { return m_events; }

private:
    // The system's key state as GetAsyncKeyState reports it.
    class SystemKeys final : public IKeyState {
    public:
        bool IsDown(uint32_t vk) const override {
            switch (vk) {
            case KEY_MENU: return down[KEY_LMENU] || down[KEY_RMENU];
            case KEY_SHIFT: return down[KEY_LSHIFT];
            default: return down[vk & 0xFF];
            }
        }
        std::array<bool, 256> down{};
    };

    enum class Ev : char { Down = 'D', Up = 'U', MissedUp = 'M', Tick = 'T', Wheel = 'W' };
    struct Entry {
        Ev ev;
        uint32_t vk;
        bool swallowed;
        unsigned post;
    };

    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_rng) < percent; }
    uint32_t AnyKey() { return kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(m_rng)]; }
    bool AllUp() const {
        for (const uint32_t vk : kKeys)
            if (m_physical[vk]) return false;
        return true;
    }
    bool Fail(std::string why) {
        m_why = std::move(why);
        return false;
    }
    // One key event that the hook sees; false when a check failed.
    bool Hook(uint32_t vk, bool down);
    bool MissUp(uint32_t vk);
    bool Tick();
    bool CheckNoStuckKey();

    static constexpr uint32_t KEY_LCONTROL = 0xA2, KEY_LEFT = 0x25, KEY_DOWN = 0x28, KEY_F4 = 0x73;
    static constexpr uint32_t kKeys[] = {KEY_LMENU, KEY_RMENU, KEY_LWIN,   KEY_RWIN, KEY_LSHIFT, KEY_LCONTROL,
                                         KEY_TAB,   KEY_TAB,   KEY_ESCAPE, KEY_ESCAPE, KEY_LEFT, KEY_DOWN,
                                         '1',       KEY_F4,    KEY_F23};

    std::mt19937 m_rng;
    long m_events = 0;
    std::vector<Entry> m_log;
    std::string m_why;
    std::array<bool, 256> m_physical{};
    SystemKeys m_system;
    HookState m_state;
    HookInputs m_in;
    bool m_systemAltFlag = true;
    // A key whose key-up the hook missed while it was the swallowed key: the
    // hook cannot know, and it forgets the key at its next key-down.
    uint32_t m_missedSwallowed = 0;
};

std::string RandomKeyboard::Report() const {
    std::ostringstream os;
    os << "options 0x" << std::hex << m_in.options << (m_systemAltFlag ? ", LLKHF_ALTDOWN" : ", no LLKHF_ALTDOWN")
       << "\n";
    for (const Entry& e : m_log) {
        os << static_cast<char>(e.ev) << " 0x" << e.vk << (e.swallowed ? " swallowed" : "");
        if (e.post) os << " post 0x" << e.post;
        os << "\n";
    }
    os << "-> " << m_why;
    return os.str();
}

bool RandomKeyboard::CheckNoStuckKey() {
    for (const uint32_t vk : kKeys) {
        if (m_system.down[vk] && !m_physical[vk])
            return Fail("key " + std::to_string(vk) + " is up but the system holds it down");
    }
    if (AllUp() && m_state.swallowedKey != 0 && m_state.swallowedKey != m_missedSwallowed)
        return Fail("every key is up but the hook still remembers key " + std::to_string(m_state.swallowedKey));
    return true;
}

bool RandomKeyboard::Hook(uint32_t vk, bool down) {
    ++m_events;
    const bool altBefore = m_system.IsDown(KEY_MENU);
    const bool isAlt = vk == KEY_LMENU || vk == KEY_RMENU;
    const bool heldBefore = m_system.down[vk];
    const bool otherAlt = m_system.down[vk == KEY_LMENU ? KEY_RMENU : KEY_LMENU];
    const bool altAfter = down ? altBefore || isAlt : (isAlt ? otherAlt : altBefore);
    KeyEvent ev;
    ev.vkCode = vk;
    ev.message = down ? (altBefore ? HOOK_WM_SYSKEYDOWN : HOOK_WM_KEYDOWN) : (altBefore ? HOOK_WM_SYSKEYUP : HOOK_WM_KEYUP);
    ev.flags = m_systemAltFlag && altAfter ? HOOK_LLKHF_ALTDOWN : 0;

    m_physical[vk] = down;
    if (down && vk == m_missedSwallowed) m_missedSwallowed = 0;
    const HookResult r = DecideKeyboard(ev, m_state, m_in, m_system);
    m_state = r.state;
    const unsigned post = r.actions.post.value_or(0);
    m_log.push_back({down ? Ev::Down : Ev::Up, vk, r.actions.swallow, post});
    if (!down && heldBefore && r.actions.swallow) return Fail("a key-up was swallowed although its key-down passed on");
    if (!r.actions.swallow) m_system.down[vk] = down;

    if (post == SWITCH_CANCEL || post == SWITCH_ACTIVATE) m_in.switcherVisible = false;
    if (post >= SWITCH_NEXT && post <= SWITCH_PREV_WIN) m_in.switcherVisible = true;
    // The injected tap comes back through the hook.
    if (r.actions.tapF23 && !(Hook(KEY_F23, true) && Hook(KEY_F23, false))) return false;
    return CheckNoStuckKey();
}

bool RandomKeyboard::MissUp(uint32_t vk) {
    m_log.push_back({Ev::MissedUp, vk, false, 0});
    if (m_state.swallowedKey == vk) m_missedSwallowed = vk;
    m_physical[vk] = false;
    m_system.down[vk] = false;
    return CheckNoStuckKey();
}

bool RandomKeyboard::Tick() {
    ++m_events;
    const HookResult r = DecideKeyReleaseTick(m_state, m_in.options, m_system);
    m_state = r.state;
    m_log.push_back({Ev::Tick, 0, false, r.actions.post.value_or(0)});
    if (AllUp() && m_state.modifierState != 0)
        return Fail("modifier state " + std::to_string(m_state.modifierState) + " survived a tick with every key up");
    if (AllUp() && m_state.passedKeys != 0)
        return Fail("a tick with every key up kept passed keys " + std::to_string(m_state.passedKeys));
    return CheckNoStuckKey();
}

bool RandomKeyboard::RunSequence() {
    m_log.clear();
    m_physical = {};
    m_system.down = {};
    m_state = {};
    m_missedSwallowed = 0;
    m_in.options = FLAG_REPLACE_ALT_TAB | FLAG_REPLACE_WIN_TAB;
    if (Chance(20)) m_in.options &= Chance(50) ? ~FLAG_REPLACE_ALT_TAB : ~FLAG_REPLACE_WIN_TAB;
    if (Chance(20)) m_in.options |= FLAG_STAY_OPEN;
    m_in.switcherVisible = false;
    m_in.menuOpen = false;
    m_systemAltFlag = Chance(50);  // Windows sets LLKHF_ALTDOWN, Wine never does

    const int length = std::uniform_int_distribution<int>(1, 30)(m_rng);
    for (int i = 0; i < length; ++i) {
        if (Chance(10)) {
            if (!Tick()) return false;
            continue;
        }
        if (Chance(3)) m_in.menuOpen = !m_in.menuOpen;
        if (Chance(5)) {
            // A wheel notch: a selection step only, whatever the keys do.
            const HookActions a = DecideMouse(HOOK_WM_MOUSEWHEEL, Chance(50) ? -(120 << 16) : (120 << 16));
            m_log.push_back({Ev::Wheel, 0, a.swallow, a.post.value_or(0)});
            if (a.postParam != SWITCH_FROM_WHEEL) return Fail("a wheel command that may show the switcher");
            continue;
        }
        const uint32_t vk = AnyKey();
        bool ok;
        if (!m_physical[vk] || Chance(35))
            ok = Hook(vk, true);  // a press, or an auto-repeat of a held key
        else if (Chance(85))
            ok = Hook(vk, false);
        else
            ok = MissUp(vk);  // a key-up that reaches the system but not this hook
        if (!ok) return false;
    }
    // Every key goes up, then the watchdog has its say.
    for (const uint32_t vk : kKeys) {
        if (m_physical[vk] && !Hook(vk, false)) return false;
    }
    return Tick();
}

TEST(HookPropertyTest, RandomSequencesLeaveNoKeyStuckAndNoStateBehind) {
    constexpr int kSequences = 100000;
    RandomKeyboard keyboard(20261212);
    int run = 0;
    for (; run < kSequences; ++run) {
        if (!keyboard.RunSequence()) {
            ADD_FAILURE() << "sequence " << run << " failed (D down, U up, M key-up the hook missed, T tick, W wheel):\n"
                          << keyboard.Report();
            break;
        }
    }
    std::printf("[ property ] %d random key sequences, %ld hook events and ticks\n", run, keyboard.events());
}

}  // namespace
}  // namespace qv
