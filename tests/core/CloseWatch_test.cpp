#include "core/CloseWatch.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CloseWatch, CheckTellsAShownWindowFromAGoneOneAndAnIndexWithoutATask) {
    struct Case {
        int task;
        int count;
        bool shown;
        CloseCheck expected;
    } const cases[] = {
        {-1, 3, true, CloseCheck::Over},         {0, 3, true, CloseCheck::StillThere},
        {2, 3, false, CloseCheck::Gone},         {3, 3, true, CloseCheck::Over},
        {0, 0, true, CloseCheck::Over},  // the switcher hid and emptied the list
    };
    for (const Case& c : cases) {
        bool asked = false;
        const CloseCheck seen = CheckClosing(c.task, c.count, [&](int i) {
            asked = true;
            EXPECT_EQ(i, c.task);
            return c.shown;
        });
        EXPECT_EQ(seen, c.expected) << "task " << c.task << " of " << c.count;
        // Out of range the index names no window to ask about.
        EXPECT_EQ(asked, c.task >= 0 && c.task < c.count) << "task " << c.task << " of " << c.count;
    }
}

// Runs the poll timer from a fresh command until it stops; the task goes
// at check number `goneAtCheck` (1 = the check at the command), never with 0.
struct WatchRun {
    int checks = 0;  // checks made by the timer's ticks
    int ticks = 0;
};

WatchRun RunWatch(int goneAtCheck) {
    WatchRun run;
    int polls = 0;
    int made = 1;  // the check at the command found the task still there
    for (;;) {
        ++run.ticks;
        const bool stop = CloseWatchTick(0, polls, [&] {
            ++run.checks;
            return ++made == goneAtCheck;
        });
        if (stop || run.ticks > 1000) return run;
    }
}

TEST(CloseWatch, TheTimerChecks201TimesAndStopsOnTheNextTick) {
    const WatchRun stubborn = RunWatch(0);
    EXPECT_EQ(stubborn.checks, CLOSE_POLL_LIMIT + 1);
    EXPECT_EQ(stubborn.ticks, CLOSE_POLL_LIMIT + 2);
    // About ten seconds after the command.
    EXPECT_EQ(stubborn.ticks * CLOSE_POLL_PERIOD_MS, 10100u);

    const WatchRun closes = RunWatch(4);  // gone at the third tick
    EXPECT_EQ(closes.checks, 3);
    EXPECT_EQ(closes.ticks, 3);

    const WatchRun lastChance = RunWatch(CLOSE_POLL_LIMIT + 2);
    EXPECT_EQ(lastChance.checks, CLOSE_POLL_LIMIT + 1);
    EXPECT_EQ(lastChance.ticks, CLOSE_POLL_LIMIT + 1);
}

TEST(CloseWatch, ATickWithNothingToWatchStopsWithoutACheck) {
    int polls = 0;
    bool checked = false;
    EXPECT_TRUE(CloseWatchTick(-1, polls, [&] { return checked = true; }));
    EXPECT_FALSE(checked);
    EXPECT_EQ(polls, 0);
}

}  // namespace
}  // namespace qv
