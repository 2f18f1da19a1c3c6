#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include "core/Options.h"

namespace qv {
namespace {

struct LineCase {
    const wchar_t* line;
    uint32_t bits;
};

class ParseCommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseCommandLineTest, GivesTheBitsOfItsWords) {
    EXPECT_EQ(ParseCommandLine(GetParam().line), GetParam().bits) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ParseCommandLineTest,
    ::testing::Values(
        // Every word, after '/' or '-', in any case.
        LineCase{L"q.exe /nocheckver", CMDLINE_NOCHECKVER}, LineCase{L"q.exe -NoCheckRun", CMDLINE_NOCHECKRUN},
        LineCase{L"q.exe /startup", CMDLINE_STARTUP}, LineCase{L"q.exe /MINIMIZED", CMDLINE_STARTUP},
        LineCase{L"q.exe -m", CMDLINE_STARTUP}, LineCase{L"q.exe /install", CMDLINE_INSTALL},
        LineCase{L"q.exe /exit", CMDLINE_EXIT}, LineCase{L"q.exe -EXIT", CMDLINE_EXIT},
        LineCase{L"q.exe /eXiT", CMDLINE_EXIT}, LineCase{L"q.exe /X", CMDLINE_EXIT},
        LineCase{L"q.exe /wait", CMDLINE_WAIT}, LineCase{L"q.exe -w", CMDLINE_WAIT},
        LineCase{L"q.exe /Settings", CMDLINE_SETTINGS}, LineCase{L"q.exe /escape", CMDLINE_ESCAPE},
        // `next` and `prev` have bits of their own: they must not start a
        // second copy (nocheckrun) nor be dropped like `startup`.
        LineCase{L"q.exe /next", CMDLINE_NEXT}, LineCase{L"q.exe /prev", CMDLINE_PREV},
        LineCase{L"q.exe -Previous", CMDLINE_PREV},
        // Words combine; a repeated word counts once.
        LineCase{L"q.exe /exit /wait", 0x500000}, LineCase{L"q.exe /exit -exit /X", CMDLINE_EXIT},
        LineCase{L"q.exe\t/install \t -nocheckver  ", CMDLINE_INSTALL | CMDLINE_NOCHECKVER},
        // Nothing to parse.
        LineCase{L"", 0}, LineCase{L"q.exe", 0}, LineCase{L"q.exe   ", 0}));

INSTANTIATE_TEST_SUITE_P(
    NoMatch, ParseCommandLineTest,
    ::testing::Values(
        LineCase{L"q.exe exit", 0},                // no '/' or '-'
        LineCase{L"q.exe /exitnow", 0},            // whole word only
        LineCase{L"q.exe /waitx", 0}, LineCase{L"q.exe /exi", 0},
        LineCase{L"q.exe / -", 0},                 // a bare switch character
        LineCase{L"q.exe --exit", 0},              // only one switch character is taken off
        LineCase{L"q.exe \\exit", 0},
        LineCase{L"q.exe /ex it", 0},
        LineCase{L"q.exe /EX\u0130T", 0},          // no locale folding of non-ASCII letters
        LineCase{L"q.exe /\u017Fettings", 0},
        LineCase{L"/exit", 0},                     // the program name is never an option
        LineCase{L"\"C:\\tools\\-x\\q.exe\"", 0}));

INSTANTIATE_TEST_SUITE_P(
    Quoting, ParseCommandLineTest,
    ::testing::Values(
        LineCase{L"\"C:\\Program Files\\Quorvex\\Quorvex.exe\" /startup", CMDLINE_STARTUP},
        LineCase{L"q.exe \"/exit\"", CMDLINE_EXIT}, LineCase{L"q.exe /ex\"\"it", CMDLINE_EXIT},
        LineCase{L"q.exe \"/ex it\"", 0}, LineCase{L"q.exe \"/exit", CMDLINE_EXIT},
        LineCase{L"q.exe \"/exit /wait\"", 0}, LineCase{L"q.exe \"\" /wait", CMDLINE_WAIT}));

struct SplitCase {
    const wchar_t* line;
    std::vector<std::wstring> args;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, FollowsTheRuntimeQuotingRules) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{L"", {L""}}, SplitCase{L"q.exe  a\tb ", {L"q.exe", L"a", L"b"}},
        // In the program name backslashes are plain and quotes only group.
        SplitCase{L"\"C:\\a b\\\"q.exe x", {L"C:\\a b\\q.exe", L"x"}},
        // Backslashes count only before a quote: 2k give k and a delimiter,
        // 2k+1 give k and a literal quote.
        SplitCase{L"q a\\\\b", {L"q", L"a\\\\b"}}, SplitCase{L"q \"a\\\\\" b", {L"q", L"a\\", L"b"}},
        SplitCase{L"q a\\\\\\\"b", {L"q", L"a\\\"b"}}, SplitCase{L"q a\\", {L"q", L"a\\"}},
        // Quotes group blanks; a doubled quote inside quotes is one quote.
        SplitCase{L"q \"a b\"c", {L"q", L"a bc"}}, SplitCase{L"q \"a\"\"b\" c", {L"q", L"a\"b", L"c"}},
        SplitCase{L"q \"\" x", {L"q", L"", L"x"}}, SplitCase{L"q \"open", {L"q", L"open"}}));

}  // namespace
}  // namespace qv
