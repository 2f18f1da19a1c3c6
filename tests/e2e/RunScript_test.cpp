// tools/run.sh as a user runs it: started in one shell, it tells how to stop
// the program, and that command ends the program from a fresh shell, one
// with neither the display nor the Wine prefix in its environment.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/support/QuorvexProcess.h"
#include "tests/e2e/support/UnixCommand.h"
#include "tests/e2e/support/Wait.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The source tree: the driver runs from <root>/build/mingw/bin.
std::string SourceRoot() {
    std::string path = UnixPath(QuorvexProcess::ExePath());
    for (int i = 0; i < 4 && !path.empty(); ++i) path = path.substr(0, path.find_last_of('/'));
    return path;
}

std::string ReadText(const std::string& unixPath) {
    std::ifstream in("Z:" + unixPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RunScript, TheStopCommandItPrintsEndsTheProgramFromAFreshShell) {
    EndStrayCopies();
    const std::string root = SourceRoot();
    ASSERT_FALSE(root.empty()) << "the driver does not run from drive Z:";
    const std::string log = "/tmp/quorvex-e2e-run-" + std::to_string(::GetCurrentProcessId()) + ".log";

    // Started with the test's display and prefix in its environment. The
    // build in the script finds everything up to date.
    UnixCommand run;
    ASSERT_TRUE(run.Start("cd '" + root + "' && bash tools/run.sh > " + log + " 2>&1"));
    const bool started = WaitUntil([] { return !AllSwitchers().empty(); }, 60s);
    const std::string output = ReadText(log);
    ASSERT_TRUE(started) << "the program did not start; run.sh wrote:\n" << output;

    const std::string lead = "stop it with: ";
    const size_t at = output.find(lead);
    ASSERT_NE(at, std::string::npos) << output;
    const size_t end = output.find(')', at);
    const std::string stop = output.substr(at + lead.size(), end - at - lead.size());
    EXPECT_EQ(stop, "bash tools/run.sh /exit");

    EXPECT_EQ(RunUnixCommand("cd '" + root + "' && env -i HOME=$HOME PATH=/usr/local/bin:/usr/bin:/bin " + stop, 30s),
              std::optional<int>(0));
    EXPECT_TRUE(WaitUntil([] { return AllSwitchers().empty(); })) << "the program still runs";
    EXPECT_EQ(run.Wait(), std::optional<int>(0)) << "run.sh did not end";
    EXPECT_EQ(::GetFileAttributesW((L"Z:" + std::wstring(root.begin(), root.end()) + L"/build/wine/run.env").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << "run.sh left its record of the running copy behind";
    EndStrayCopies();
    ::DeleteFileW((L"Z:" + std::wstring(log.begin(), log.end())).c_str());
}

}  // namespace
