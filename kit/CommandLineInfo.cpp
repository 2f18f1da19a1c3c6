/*
 * Splits the command line with the core splitter and hands each argument after the program name to
 * the info object's ParseParam.
 */
#include "kit/CommandLineInfo.h"

#include "core/CommandLine.h"

namespace kit {

void ParseCommandLine(CCommandLineInfo& info) { ParseCommandLine(info, ::GetCommandLineW()); }

void ParseCommandLine(CCommandLineInfo& info, LPCWSTR commandLine) {
    const auto args = qv::SplitCommandLine(commandLine ? commandLine : L"");
    for (size_t i = 1; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // An empty argument is passed as an empty non-flag. "-v" is passed as "v" with bFlag TRUE.
        const BOOL flag = !arg.empty() && (arg[0] == L'/' || arg[0] == L'-');
        // bLast is TRUE only for the final argument.
        info.ParseParam(arg.c_str() + (flag ? 1 : 0), flag, i + 1 == args.size());
    }
}

}  // namespace kit
