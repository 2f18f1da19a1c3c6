/*
 * Collects recognised option words as bits in m_dwCmdLineFlags; a word yielding no bits goes to
 * the base parser.
 */
#include "app/CommandLineInfo.h"

#include "core/CommandLine.h"

void CCustomCommandLineInfo::ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL bLast) {
    const uint32_t bits = qv::ParseCommandLineArg(pszParam ? pszParam : L"", bFlag != FALSE);
    if (bits) {
        m_dwCmdLineFlags |= bits;
        return;
    }
    kit::CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}
