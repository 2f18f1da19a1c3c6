/*
 * Checks TerminateTask against FakeActions, which records every request instead of acting on it. A
 * task whose process is the shell's own gets SYSCMD_CLOSE posted to the owner window and is not
 * terminated. Any other process is terminated, and nothing is posted even when termination fails.
 * A shell pid of 0 matches no task.
 */
#include "core/TaskCommands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv {
namespace {

// Records what Terminate asks of the system.
class FakeActions final : public TaskActions {
public:
    FakeActions(uint32_t shellPid, bool canTerminate) : m_shellPid(shellPid), m_canTerminate(canTerminate) {}
    void PostSysCommand(WindowId window, uint32_t code) override { posted.emplace_back(window, code); }
    uint32_t ShellProcessId() override { return m_shellPid; }
    bool TerminateProcess(uint32_t processId) override {
        terminated.push_back(processId);
        // The result only tells TerminateTask whether termination succeeded; the test expects no
        // follow-up either way.
        return m_canTerminate;
    }

    std::vector<std::pair<WindowId, uint32_t>> posted;
    std::vector<uint32_t> terminated;

private:
    uint32_t m_shellPid;
    bool m_canTerminate;
};

struct TerminateCase {
    const char* name;
    uint32_t taskPid;
    uint32_t shellPid;  // 0: no shell window
    bool canTerminate;
    bool expectClose;
};

TEST(TerminateTask, EndsTheTasksProcessButOnlyAsksTheShellToClose) {
    // An arbitrary handle, checked as the target of the posted close command.
    constexpr WindowId kOwner = 0x1234;
    const TerminateCase cases[] = {
        {"another process", 500, 40, true, false},
        {"the shell's own process", 40, 40, true, true},
        {"no shell window", 500, 0, true, false},
        {"a process that cannot be opened", 500, 40, false, false},
    };
    for (const TerminateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake for each case, so the recorded lists hold only that case's calls.
        FakeActions actions(c.shellPid, c.canTerminate);
        TerminateTask(actions, kOwner, c.taskPid);
        if (c.expectClose) {
            EXPECT_TRUE(actions.terminated.empty());
            ASSERT_EQ(actions.posted.size(), 1u);
            EXPECT_EQ(actions.posted[0], std::make_pair(kOwner, SYSCMD_CLOSE));
        } else {
            EXPECT_EQ(actions.terminated, std::vector<uint32_t>{c.taskPid});
            // A failed termination is not followed by anything else.
            EXPECT_TRUE(actions.posted.empty());
        }
    }
}

}  // namespace
}  // namespace qv
