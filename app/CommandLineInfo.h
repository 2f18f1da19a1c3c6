// The program's own reading of its command line: option words to bits.
#pragma once

#include "kit/CommandLineInfo.h"

class CCustomCommandLineInfo : public kit::CCommandLineInfo {
public:
    void ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL bLast) override;

    DWORD m_dwCmdLineFlags = 0;
};
