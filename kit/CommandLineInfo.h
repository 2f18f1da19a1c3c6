// Command-line parsing in the manner of a framework application: every
// argument after the program name is handed to ParseParam, with '/' or '-'
// taken off and reported as bFlag.
#pragma once

#include <windows.h>

namespace kit {

class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // The base records nothing that the program reads.
    virtual void ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL bLast) {}
};

// Parses the process's command line (GetCommandLineW) into info.
void ParseCommandLine(CCommandLineInfo& info);
// Parses the given command line (program name first) into info.
void ParseCommandLine(CCommandLineInfo& info, LPCWSTR commandLine);

}  // namespace kit
