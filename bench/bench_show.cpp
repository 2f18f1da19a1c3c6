// Time from an injected Alt+Tab to the switcher window being visible, with
// 10, 50 and 200 other windows open, against the floor of any switcher
// measured in the same run: floor_popup.exe, a bare program in its own
// process that makes one bare pass over the same windows and shows an
// already-created popup with ShowWindow and SetForegroundWindow. The three
// measurements take turns, so that they share the machine's load. Run it
// under the test prefix (it starts Quorvex.exe from its own folder and
// rewrites the program's registry key):
//   wine build/mingw/bin/bench_show.exe [runs]   (21 by default, 11 at least)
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
#include "kit/ModulePath.h"

#include "tests/e2e/support/Keyboard.h"
#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/Registry.h"
#include "tests/e2e/support/SwitcherWindow.h"
#include "tests/e2e/support/TestWindows.h"
#include "tests/e2e/support/Wait.h"

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr auto kPause = std::chrono::milliseconds(100);
// floor_popup.exe's commands.
constexpr UINT WM_FLOOR_SHOW = WM_APP + 1;
constexpr UINT WM_FLOOR_HIDE = WM_APP + 2;

constexpr uint32_t kFlags = qv::FLAGS_DEFAULT & ~qv::FLAG_SHOW_WELCOME;

struct Timings {
    std::vector<double> ms;
    int failures = 0;
};

// Polls every 0.1 ms until the window is visible; the milliseconds
// since `start`, or a negative value when it never showed.
double MillisUntilVisible(HWND window, Clock::time_point start) {
    const auto deadline = start + e2e::kTimeout;
    bool shown = false;
    // Each look at another process's window is a request to the window
    // server: a poll that never rests would slow the very program it times.
    while (!(shown = ::IsWindowVisible(window) != FALSE) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    return shown ? Millis(Clock::now() - start).count() : -1;
}

// floor_popup.exe from the bench's own folder, ended with the object.
class FloorProcess {
public:
    FloorProcess() {
        const std::wstring exe = GetModuleDirectory() + L"floor_popup.exe";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        std::wstring commandLine = L"\"" + exe + L"\"";
        if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &si, &pi))
            return;
        m_process.reset(pi.hProcess);
        ::CloseHandle(pi.hThread);
        e2e::WaitUntil([&] { return (m_popup = ::FindWindowW(L"QuorvexFloorPopup", nullptr)) != nullptr; });
    }
    ~FloorProcess() {
        if (m_popup) ::PostMessageW(m_popup, WM_CLOSE, 0, 0);
        if (m_process && ::WaitForSingleObject(m_process.get(), 5000) != WAIT_OBJECT_0)
            ::TerminateProcess(m_process.get(), 1);
    }
    HWND popup() const { return m_popup; }

private:
    kit::UniqueHandle m_process;
    HWND m_popup = nullptr;
};

// The floor: the bare program asked to show, as the switcher is by a posted
// command.
double TimeFloor(HWND popup) {
    const auto start = Clock::now();
    ::PostMessageW(popup, WM_FLOOR_SHOW, 0, 0);
    const double ms = MillisUntilVisible(popup, start);
    ::PostMessageW(popup, WM_FLOOR_HIDE, 0, 0);
    return e2e::WaitUntil([&] { return !::IsWindowVisible(popup); }) ? ms : -1;
}

// Alt down, then the timed Tab. Esc and the Alt release put everything back
// for the next run.
double TimeAltTab(e2e::Keyboard& keys, const e2e::SwitcherWindow& switcher) {
    keys.Down(VK_LMENU);
    const auto start = Clock::now();
    keys.Down(VK_TAB);
    const double ms = MillisUntilVisible(switcher.hwnd(), start);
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
    const double ms = MillisUntilVisible(switcher.hwnd(), start);
    ::PostMessageW(switcher.hwnd(), qv::WM_SWITCHER, qv::SWITCH_CANCEL, 0);
    return ms;
}

struct Result {
    Timings altTab;
    Timings posted;
    Timings floor;
};

Result Measure(size_t windowCount, int runs, HWND floorPopup) {
    Result result;
    std::vector<std::wstring> titles;
    for (size_t i = 0; i < windowCount; ++i) titles.push_back(L"Quorvex bench window " + std::to_wstring(i));
    e2e::TestWindows windows(titles);
    e2e::WriteDwordSetting(L"Flags", kFlags);
    e2e::QuorvexProcess quorvex;
    if (!windows.Ready() || !quorvex.Start() || !quorvex.WaitForSwitcher()) {
        std::fprintf(stderr, "could not open the windows or start Quorvex.exe\n");
        result.altTab.failures = result.posted.failures = result.floor.failures = runs;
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
    // Window 0 in front, and a pause as a user's between two switches: the
    // windows the last popup uncovered repaint meanwhile, which would
    // otherwise compete with the next measurement for the window server.
    auto ready = [&] {
        if (!windows.Activate(0)) return false;
        std::this_thread::sleep_for(kPause);
        return true;
    };
    for (int run = 0; run < runs; ++run) {
        if (ready()) {
            record(result.altTab, TimeAltTab(keys, switcher));
        } else {
            ++result.altTab.failures;
        }
        if (ready()) {
            record(result.posted, TimePostedCommand(switcher));
        } else {
            ++result.posted.failures;
        }
        const double floor = ready() ? TimeFloor(floorPopup) : -1;
        if (floor >= 0) {
            result.floor.ms.push_back(floor);
        } else {
            ++result.floor.failures;
        }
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
        std::printf("%3zu windows, %s: no successful run\n", windowCount, what);
        return false;
    }
    const auto [lo, hi] = std::minmax_element(t.ms.begin(), t.ms.end());
    std::printf("%3zu windows, %s: median %.2f ms (min %.2f, max %.2f, first %.2f; %zu runs, %d failed)\n",
                windowCount, what, Median(t.ms), *lo, *hi, t.ms.front(), t.ms.size(), t.failures);
    return t.failures == 0;
}

void ReportRatio(size_t windowCount, const Result& r) {
    if (r.floor.ms.empty() || r.altTab.ms.empty() || r.posted.ms.empty()) return;
    const double floor = Median(r.floor.ms);
    std::printf("%3zu windows, ratio to the floor: Alt+Tab %.2f, posted %.2f\n", windowCount,
                Median(r.altTab.ms) / floor, Median(r.posted.ms) / floor);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(11, std::atoi(argv[1])) : 21;
    e2e::EndStrayCopies();
    e2e::DeleteTree(e2e::kProgramKey);
    FloorProcess floor;
    if (!floor.popup()) {
        std::fprintf(stderr, "could not start floor_popup.exe\n");
        return 1;
    }
    bool ok = true;
    for (size_t count : {10u, 50u, 200u}) {
        const Result r = Measure(count, runs, floor.popup());
        ok &= Report("Alt+Tab injected to visible", count, r.altTab);
        ok &= Report("WM_SWITCHER posted to visible", count, r.posted);
        ok &= Report("floor (bare pass, show, foreground)", count, r.floor);
        ReportRatio(count, r);
        std::fflush(stdout);
    }
    e2e::DeleteTree(e2e::kProgramKey);
    e2e::DeleteValue(e2e::kRunKey, e2e::kRunValueName);
    return ok ? 0 : 1;
}
