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

#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr uint32_t kFlags = qv::FLAGS_DEFAULT & ~qv::FLAG_SHOW_WELCOME;

struct Timings {
    std::vector<double> ms;
    int failures = 0;
};

// Polls without sleeping until the switcher is visible; the milliseconds
// since `start`, or a negative value when it never showed.
double MillisUntilVisible(const e2e::SwitcherWindow& switcher, Clock::time_point start) {
    const auto deadline = start + e2e::kTimeout;
    bool shown = false;
    while (!(shown = switcher.Visible()) && Clock::now() < deadline) std::this_thread::yield();
    return shown ? Millis(Clock::now() - start).count() : -1;
}

// Alt down, then the timed Tab. Esc and the Alt release put everything back
// for the next run.
double TimeAltTab(e2e::Keyboard& keys, const e2e::SwitcherWindow& switcher) {
    keys.Down(VK_LMENU);
    const auto start = Clock::now();
    keys.Down(VK_TAB);
    const double ms = MillisUntilVisible(switcher, start);
    keys.Up(VK_TAB);
    keys.Tap(VK_ESCAPE);
    keys.Up(VK_LMENU);
    return ms;
}

// The same show asked for directly, without the keyboard hook: what is left
// is the switcher's own work of building the list and showing itself.
double TimePostedCommand(const e2e::SwitcherWindow& switcher) {
    const auto start = Clock::now();
    ::PostMessageW(switcher.hwnd(), qv::WM_SWITCHER, qv::SWITCH_NEXT, 0);
    const double ms = MillisUntilVisible(switcher, start);
    ::PostMessageW(switcher.hwnd(), qv::WM_SWITCHER, qv::SWITCH_CANCEL, 0);
    return ms;
}

struct Result {
    Timings altTab;
    Timings posted;
};

Result Measure(size_t windowCount, int runs) {
    Result result;
    std::vector<std::wstring> titles;
    for (size_t i = 0; i < windowCount; ++i) titles.push_back(L"Quorvex bench window " + std::to_wstring(i));
    e2e::TestWindows windows(titles);
    e2e::WriteDwordSetting(L"Flags", kFlags);
    e2e::QuorvexProcess quorvex;
    if (!windows.Ready() || !quorvex.Start() || !quorvex.WaitForSwitcher()) {
        std::fprintf(stderr, "could not open the windows or start Quorvex.exe\n");
        result.altTab.failures = result.posted.failures = runs;
        return result;
    }
    const e2e::SwitcherWindow switcher(quorvex.Switcher());
    e2e::Keyboard keys;
    // Let the program's start-up hand-back of the foreground pass.
    e2e::WaitUntilSteady([&] { return ::GetForegroundWindow() == windows[0]; }, std::chrono::milliseconds(300));
    auto record = [&](Timings& t, double ms) {
        if (ms >= 0 && switcher.WaitHidden()) t.ms.push_back(ms);
        else ++t.failures;
    };
    for (int run = 0; run < runs; ++run) {
        if (!windows.Activate(0)) {
            ++result.altTab.failures;
            continue;
        }
        record(result.altTab, TimeAltTab(keys, switcher));
    }
    for (int run = 0; run < runs; ++run) {
        if (!windows.Activate(0)) {
            ++result.posted.failures;
            continue;
        }
        record(result.posted, TimePostedCommand(switcher));
    }
    return result;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One line per measurement; false when some run failed.
bool Report(const char* what, size_t windowCount, const Timings& t) {
    if (t.ms.empty()) {
        std::printf("%2zu windows, %s: no successful run\n", windowCount, what);
        return false;
    }
    const auto [lo, hi] = std::minmax_element(t.ms.begin(), t.ms.end());
    std::printf("%2zu windows, %s: median %.2f ms (min %.2f, max %.2f, first %.2f; %zu runs, %d failed)\n",
                windowCount, what, Median(t.ms), *lo, *hi, t.ms.front(), t.ms.size(), t.failures);
    return t.failures == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    e2e::EndStrayCopies();
    e2e::DeleteTree(e2e::kProgramKey);
    bool ok = true;
    for (size_t count : {10u, 50u}) {
        const Result r = Measure(count, runs);
        ok &= Report("Alt+Tab injected to visible", count, r.altTab);
        ok &= Report("WM_SWITCHER posted to visible", count, r.posted);
    }
    e2e::DeleteTree(e2e::kProgramKey);
    e2e::DeleteValue(e2e::kRunKey, e2e::kRunValueName);
    return ok ? 0 : 1;
}
