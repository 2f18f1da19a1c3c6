// Polling waits. Everything the driver checks happens in another process, so
// tests poll for it instead of sleeping for a guessed time.
#pragma once

#include <chrono>
#include <functional>

namespace e2e {

// Generous, so that a slow machine fails only when something is really wrong.
constexpr std::chrono::milliseconds kTimeout{5000};
// How long a negative check watches for something that must not happen.
constexpr std::chrono::milliseconds kQuietTime{500};

// Polls `done` every 10 ms until it holds (true) or the time is up (false).
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kTimeout);

// True when `holds` is true at every poll for the whole `duration`.
bool HoldsFor(const std::function<bool()>& holds, std::chrono::milliseconds duration = kQuietTime);

// Polls until `holds` has been true at every poll for `steadyFor` in a row;
// false when that does not happen within the timeout. For state that another
// process may still change once or twice before it settles.
bool WaitUntilSteady(const std::function<bool()>& holds, std::chrono::milliseconds steadyFor,
                     std::chrono::milliseconds timeout = kTimeout);

}  // namespace e2e
