// tools/run.sh as a user runs it: started in one shell, it tells how to stop
// the program, and that command ends the program from a fresh shell, one
// with neither the display nor the Wine prefix in its environment.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "kit/Handle.h"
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

// The command in the line that run.sh prints once it starts the program,
// "Quorvex runs ... (stop it with: <command>)"; nothing before that line is
// whole.
std::optional<std::string> StopCommand(const std::string& output) {
    const std::string start = "Quorvex runs ", lead = "(stop it with: ";
    for (size_t line = 0; line < output.size();) {
        const size_t end = output.find('\n', line);
        if (end == std::string::npos) break;
        const std::string text = output.substr(line, end - line);
        const size_t at = text.find(lead);
        if (text.compare(0, start.size(), start) == 0 && at != std::string::npos && text.back() == ')')
            return text.substr(at + lead.size(), text.size() - 1 - at - lead.size());
        line = end + 1;
    }
    return std::nullopt;
}

// One run of tools/run.sh in the background, its output going to a log of
// its own. However the test ends, a failed check included, the destructor
// ends what the script started and removes what it left: anything left
// running would hold the test until ctest's time-out (see UnixCommand.h).
class ScriptRun {
public:
    explicit ScriptRun(std::string root)
        : m_root(std::move(root)), m_log(UniqueTempPath("run") + ".log"),
          m_record(WindowsPath(m_root + "/build/wine/run.env")) {}

    ~ScriptRun() {
        // The program first, through its own window as the stop command
        // would, so that run.sh ends by itself and cleans up after itself.
        // The test ended every copy in its prefix before it started the
        // script, and the driver runs one test at a time, so any copy there
        // is the one the script started.
        const bool copyRan = !AllSwitchers().empty();
        EndStrayCopies();
        // Then the script with all it started, when it still runs.
        if (!m_run.Wait(copyRan ? 10s : 1s) && !m_run.End()) ADD_FAILURE() << "run.sh could not be ended";
        ::DeleteFileW(m_record.c_str());
        ::DeleteFileW(WindowsPath(m_log).c_str());
    }

    // Started with the test's display and prefix in its environment.
    bool Start() { return m_run.Start("cd '" + m_root + "' && bash tools/run.sh > " + m_log + " 2>&1"); }
    std::string Output() const { return ReadText(m_log); }
    const UnixCommand& Command() const { return m_run; }
    bool RecordExists() const { return ::GetFileAttributesW(m_record.c_str()) != INVALID_FILE_ATTRIBUTES; }

private:
    const std::string m_root;
    const std::string m_log;
    const std::wstring m_record;  // run.sh's record of the copy it runs
    UnixCommand m_run;
};

TEST(RunScript, TheStopCommandItPrintsEndsTheProgramFromAFreshShell) {
    EndStrayCopies();
    const std::string root = SourceRoot();
    ASSERT_FALSE(root.empty()) << "the driver does not run from drive Z:";

    // The build in the script finds everything up to date.
    ScriptRun run(root);
    ASSERT_TRUE(run.Start());
    std::optional<std::string> stop;
    WaitUntil([&] { return (stop = StopCommand(run.Output())).has_value() || run.Command().Status().has_value(); },
              60s);
    ASSERT_TRUE(stop.has_value()) << "run.sh did not say how to stop the program (its exit status: "
                                  << run.Command().Status().value_or(-1) << "); it wrote:\n"
                                  << run.Output();
    EXPECT_EQ(*stop, "bash tools/run.sh /exit");

    // The script prints its line just before it starts the program.
    ASSERT_TRUE(WaitUntil([] { return !AllSwitchers().empty(); }, 30s))
        << "the program did not start; run.sh wrote:\n" << run.Output();
    DWORD pid = 0;
    ::GetWindowThreadProcessId(AllSwitchers().front(), &pid);
    const kit::UniqueHandle program(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    ASSERT_TRUE(program);

    EXPECT_EQ(RunUnixCommand("cd '" + root + "' && env -i HOME=$HOME PATH=/usr/local/bin:/usr/bin:/bin " + *stop, 30s),
              std::optional<int>(0));
    EXPECT_EQ(::WaitForSingleObject(program.get(), static_cast<DWORD>(kTimeout.count())), WAIT_OBJECT_0)
        << "the program still runs";
    EXPECT_EQ(run.Command().Wait(), std::optional<int>(0)) << "run.sh did not end";
    EXPECT_FALSE(run.RecordExists()) << "run.sh left its record of the running copy behind";
}

}  // namespace
