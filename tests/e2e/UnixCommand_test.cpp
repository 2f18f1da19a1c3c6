// The driver's Linux commands: ending one ends what it started, and the
// names of their files are the driver's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "tests/e2e/support/UnixCommand.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// 0 while the Linux process whose pid the file holds runs (a zombie does not
// count), else 1.
std::optional<int> ProcessRuns(const std::string& pidFile) {
    return RunUnixCommand("s=$(ps -o stat= -p $(cat " + pidFile + ")); case x$s in x|xZ*) exit 1;; esac; exit 0");
}

TEST(UnixCommand, EndingItEndsWhatItStartedToo) {
    const std::string pidFile = UniqueTempPath("child") + ".pid";
    UnixCommand command;
    ASSERT_TRUE(command.Start("sleep 300 & echo $! > " + pidFile + "; wait"));
    ASSERT_TRUE(WaitUntil([&] { return ::GetFileAttributesW(WindowsPath(pidFile).c_str()) != INVALID_FILE_ATTRIBUTES; }));
    EXPECT_EQ(ProcessRuns(pidFile), std::optional<int>(0));
    EXPECT_FALSE(command.Status().has_value());

    EXPECT_TRUE(command.End());
    EXPECT_TRUE(command.Status().has_value());
    EXPECT_EQ(ProcessRuns(pidFile), std::optional<int>(1)) << "the command's child still runs";
    ::DeleteFileW(WindowsPath(pidFile).c_str());
}

TEST(UnixCommand, ReportsTheExitStatus) {
    EXPECT_EQ(RunUnixCommand("exit 3"), std::optional<int>(3));
    // Single quotes pass through the wrapping shell untouched.
    EXPECT_EQ(RunUnixCommand("test 'a b' = 'a b'"), std::optional<int>(0));
}

TEST(UnixCommand, TemporaryNamesAreNeverTheSame) {
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) names.insert(UniqueTempPath("x"));
    EXPECT_EQ(names.size(), 100u);
    EXPECT_EQ(UniqueTempPath("x").rfind("/tmp/quorvex-e2e-x-", 0), 0u);
}

}  // namespace
