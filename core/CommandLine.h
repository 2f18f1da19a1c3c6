// The program's command line as a word of CMDLINE_* bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Bits for one argument. `text` is the argument without its leading '/' or
// '-', and `isSwitch` says whether it had one; arguments without it, and
// switches that are not a known word, give 0.
uint32_t ParseCommandLineArg(std::wstring_view text, bool isSwitch);

// Splits a whole command line as the process received it (program name
// first) into its arguments, program name included, by the quoting rules of
// the Windows C runtime.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// The OR of the bits of every argument after the program name.
uint32_t ParseCommandLine(std::wstring_view commandLine);

}  // namespace qv
