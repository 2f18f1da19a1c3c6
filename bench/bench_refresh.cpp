// Times CTaskList::Refresh against a bare enumeration of the same desktop
// (EnumDesktopWindows with GetWindowLongPtrW and GetWindowRect only), with
// 10, 100 and 500 top-level windows held by one program, then by ten
// programs (the helper copied under ten names, each holding a tenth of the
// windows). The list is kept from one refresh to the next, as the switcher
// keeps it. The last column compares the two cases each measured against the
// bare pass taken at the same moment, which a shared machine's load moves
// far less than the raw times. Run it under the test prefix:
//   wine build/mingw/bin/bench_refresh.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tasks/TaskList.h"
#include "tests/win32/helpers/TaskWindowsProcess.h"

namespace {

constexpr int kRepetitions = 21;
constexpr int kSizes[] = {10, 100, 500};
constexpr int kPrograms = 10;

BOOL CALLBACK BareEnumProc(HWND hwnd, LPARAM lParam) {
    RECT rc;
    if ((::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) && ::GetWindowRect(hwnd, &rc))
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

template <typename Work>
double Ms(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

struct Row {
    size_t tasks = 0;
    double refresh = 0;
    double bare = 0;
    double perBare = 0;  // the median of each refresh over the bare pass right after it
};

// The refresh and the bare pass take turns, so that both meet the same load
// of a shared machine; their ratio is the steadier figure.
Row Measure(CTaskList& list) {
    list.Refresh();  // warm-up: the first refresh loads the shell's icon code
    std::vector<double> refresh, bare, ratio;
    for (int i = 0; i < kRepetitions; ++i) {
        refresh.push_back(Ms([&] { list.Refresh(); }));
        bare.push_back(Ms([&] {
            int visible = 0;
            ::EnumDesktopWindows(nullptr, BareEnumProc, reinterpret_cast<LPARAM>(&visible));
        }));
        ratio.push_back(bare.back() > 0 ? refresh.back() / bare.back() : 0);
    }
    Row row;
    row.tasks = list.m_arrTasks.size();
    row.refresh = Median(refresh);
    row.bare = Median(bare);
    row.perBare = Median(ratio);
    return row;
}

// The helper copied under another name in the temporary folder, deleted
// with the object.
class ProgramCopy {
public:
    explicit ProgramCopy(int i) {
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + L"qv_bench_program_" + std::to_wstring(i) + L".exe";
        m_ok = ::CopyFileW(TaskWindowsProcess::DefaultPath().c_str(), m_path.c_str(), FALSE) != 0;
    }
    ~ProgramCopy() { ::DeleteFileW(m_path.c_str()); }
    bool ok() const { return m_ok; }
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
    bool m_ok = false;
};

}  // namespace

int main() {
    CTaskList list;
    Row one[3], ten[3];
    {
        TaskWindowsProcess helper;
        if (!helper.Start()) {
            std::fprintf(stderr, "cannot start task_windows.exe\n");
            return 1;
        }
        int open = 0;
        for (int i = 0; i < 3; ++i) {
            if (static_cast<int>(helper.Many(kSizes[i] - open, "Bench window").size()) != kSizes[i] - open) {
                std::fprintf(stderr, "the helper did not open %d windows\n", kSizes[i] - open);
                return 1;
            }
            open = kSizes[i];
            one[i] = Measure(list);
        }
    }
    {
        std::vector<std::unique_ptr<ProgramCopy>> copies;
        std::vector<std::unique_ptr<TaskWindowsProcess>> programs;
        for (int p = 0; p < kPrograms; ++p) {
            copies.push_back(std::make_unique<ProgramCopy>(p));
            programs.push_back(std::make_unique<TaskWindowsProcess>());
            if (!copies.back()->ok() || !programs.back()->Start(copies.back()->path())) {
                std::fprintf(stderr, "cannot start a copy of task_windows.exe\n");
                return 1;
            }
        }
        int open = 0;
        for (int i = 0; i < 3; ++i) {
            const int each = (kSizes[i] - open) / kPrograms;
            for (auto& program : programs) {
                if (static_cast<int>(program->Many(each, "Bench window").size()) != each) {
                    std::fprintf(stderr, "a helper did not open %d windows\n", each);
                    return 1;
                }
            }
            open = kSizes[i];
            ten[i] = Measure(list);
        }
        // The programs end before their files are deleted.
        programs.clear();
    }
    // Per case: tasks, median refresh, median bare pass, median refresh over
    // bare pass; then ten programs over one, raw and over the bare pass.
    std::printf("%7s | %5s %9s %8s %7s | %5s %9s %8s %7s | %6s %9s\n", "windows", "tasks", "1 prog ms", "bare ms",
                "x bare", "tasks", "10 prog ms", "bare ms", "x bare", "10/1", "10/1 bare");
    for (int i = 0; i < 3; ++i) {
        std::printf("%7d | %5zu %9.3f %8.3f %7.1f | %5zu %9.3f %8.3f %7.1f | %6.2f %9.2f\n", kSizes[i], one[i].tasks,
                    one[i].refresh, one[i].bare, one[i].perBare, ten[i].tasks, ten[i].refresh, ten[i].bare,
                    ten[i].perBare, one[i].refresh > 0 ? ten[i].refresh / one[i].refresh : 0.0,
                    one[i].perBare > 0 ? ten[i].perBare / one[i].perBare : 0.0);
    }
    list.Clear();
    return 0;
}
