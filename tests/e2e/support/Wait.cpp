/*
 * Polls a predicate every 10 ms on the steady clock, so changes to the wall clock neither shorten
 * nor stretch a wait.
 */
#include "tests/e2e/support/Wait.h"

#include <thread>

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{10};
}  // namespace

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        // The predicate runs before the deadline check, so even a zero timeout gets one check.
        if (done()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool HoldsFor(const std::function<bool()>& holds, std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    for (;;) {
        if (!holds()) return false;
        if (Clock::now() >= end) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool WaitUntilSteady(const std::function<bool()>& holds, std::chrono::milliseconds steadyFor,
                     std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    auto since = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        // Any false reading restarts the steady span: with steadyFor at 100 ms, about ten
        // consecutive true polls are needed before the timeout.
        if (!holds()) since = now;
        else if (now - since >= steadyFor) return true;
        if (now >= end) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace e2e
