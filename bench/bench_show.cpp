// Time from an injected Alt+Tab to the switcher window being visible, with
// 10 and 50 other windows open. Run it under the test prefix (it starts
// Quorvex.exe from its own folder and rewrites the program's registry key):
//   wine build/mingw/bin/bench_show.exe [runs]
// The budget a user feels is one frame: 16.7 ms at 60 Hz.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/Options.h"

// A benchmark target is built from its one source, so the driver's sources
// come in here rather than through a library.
#include "tests/e2e/support/Keyboard.cpp"
#include "tests/e2e/support/QuorvexProcess.cpp"
#include "tests/e2e/support/Registry.cpp"
#include "tests/e2e/support/SwitcherWindow.cpp"
#include "tests/e2e/support/TestWindows.cpp"
#include "tests/e2e/support/Wait.cpp"

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr uint32_t kFlags = qv::FLAGS_DEFAULT & ~qv::FLAG_SHOW_WELCOME;

struct Timings {
    std::vector<double> ms;
    int failures = 0;
};

// Alt down, then the timed Tab: from its injection until the window is
// visible, polled without sleeping. Esc and the Alt release put everything
// back for the next run.
bool TimeOneShow(e2e::Keyboard& keys, const e2e::SwitcherWindow& switcher, double* ms) {
    keys.Down(VK_LMENU);
    const auto start = Clock::now();
    keys.Down(VK_TAB);
    const auto deadline = start + e2e::kTimeout;
    bool shown = false;
    while (!(shown = switcher.Visible()) && Clock::now() < deadline) std::this_thread::yield();
    *ms = Millis(Clock::now() - start).count();
    keys.Up(VK_TAB);
    keys.Tap(VK_ESCAPE);
    keys.Up(VK_LMENU);
    return shown && switcher.WaitHidden();
}

Timings Measure(size_t windowCount, int runs) {
    Timings t;
    std::vector<std::wstring> titles;
    for (size_t i = 0; i < windowCount; ++i) titles.push_back(L"Quorvex bench window " + std::to_wstring(i));
    e2e::TestWindows windows(titles);
    e2e::WriteDwordSetting(L"Flags", kFlags);
    e2e::QuorvexProcess quorvex;
    if (!windows.Ready() || !quorvex.Start() || !quorvex.WaitForSwitcher()) {
        std::fprintf(stderr, "could not open the windows or start Quorvex.exe\n");
        t.failures = runs;
        return t;
    }
    const e2e::SwitcherWindow switcher(quorvex.Switcher());
    e2e::Keyboard keys;
    // Let the program's start-up hand-back of the foreground pass.
    e2e::HoldsFor([&] { return ::GetForegroundWindow() == windows[0]; }, std::chrono::milliseconds(300));
    for (int run = 0; run < runs; ++run) {
        double ms = 0;
        if (!windows.Activate(0) || !TimeOneShow(keys, switcher, &ms)) {
            ++t.failures;
            continue;
        }
        t.ms.push_back(ms);
    }
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    e2e::EndStrayCopies();
    e2e::DeleteTree(e2e::kProgramKey);
    int status = 0;
    for (size_t count : {10u, 50u}) {
        const Timings t = Measure(count, runs);
        if (t.ms.empty()) {
            std::printf("%2zu windows: no successful run\n", count);
            status = 1;
            continue;
        }
        const auto [lo, hi] = std::minmax_element(t.ms.begin(), t.ms.end());
        std::printf("%2zu windows: Alt+Tab to visible median %.2f ms (min %.2f, max %.2f, first %.2f; %zu runs, "
                    "%d failed)\n",
                    count, Median(t.ms), *lo, *hi, t.ms.front(), t.ms.size(), t.failures);
        if (t.failures) status = 1;
    }
    e2e::DeleteTree(e2e::kProgramKey);
    e2e::DeleteValue(e2e::kRunKey, e2e::kRunValueName);
    return status;
}
