// Times CTaskList::Refresh against a bare enumeration of the same desktop
// (EnumDesktopWindows with GetWindowLongPtrW and GetWindowRect only), with a
// helper process holding 10, 100 and 500 top-level windows.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tasks/TaskList.h"
#include "tests/win32/helpers/TaskWindowsProcess.h"

namespace {

constexpr int kRepetitions = 21;

BOOL CALLBACK BareEnumProc(HWND hwnd, LPARAM lParam) {
    RECT rc;
    if ((::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) && ::GetWindowRect(hwnd, &rc))
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

template <typename Work>
double MedianMs(Work work) {
    std::vector<double> times;
    for (int i = 0; i < kRepetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    TaskWindowsProcess helper;
    if (!helper.Start()) {
        std::fprintf(stderr, "cannot start task_windows.exe\n");
        return 1;
    }
    CTaskList list;
    std::printf("%8s %8s %14s %14s %8s\n", "windows", "tasks", "refresh ms", "bare enum ms", "ratio");
    int open = 0;
    for (int size : {10, 100, 500}) {
        if (static_cast<int>(helper.Many(size - open, "Bench window").size()) != size - open) {
            std::fprintf(stderr, "the helper did not open %d windows\n", size - open);
            return 1;
        }
        open = size;
        list.Refresh();  // warm-up: the first refresh loads the shell's icon code
        double refresh = MedianMs([&] { list.Refresh(); });
        int visible = 0;
        double bare = MedianMs([&] {
            visible = 0;
            ::EnumDesktopWindows(nullptr, BareEnumProc, reinterpret_cast<LPARAM>(&visible));
        });
        std::printf("%8d %8zu %14.3f %14.3f %8.1f\n", size, list.m_arrTasks.size(), refresh, bare,
                    bare > 0 ? refresh / bare : 0.0);
    }
    list.Clear();
    return 0;
}
