#include "core/ConsoleScript.h"

namespace qv {

const wchar_t CONSOLE_DEMO_TEXT[] =
    L"\\c\\sC:\\Windows>\\s\\d\\d\\d\\d\\hformat c:\\u\\d\\d\\n\\n\\h\\sWARNING:\\s\\u\\s ALL DATA ON "
    L"NON-REMOVABLE DISK\\s\\n\\sDRIVE C: WILL BE LOST!\\s\\n\\n\\d\\d\\sProceed with Format (Y/N)? "
    L"\\s\\d\\d\\d\\d\\d\\d\\hYES\\u\\d\\d\\n\\n\\sFormating progress\\s\\d\\d......................\\n"
    L"........................................\\n........................................\\d\\d\\d\\n\\n"
    L"\\sFormat complete!\\s\\n\\n\\n\\d\\d\\d\\d\\sC:\\>\\s\\d\\d\\d\\d\\d\\d\\d";

wchar_t ConsoleScript::At(int i) const {
    // Every path below keeps i within [0, length]; the end reads as NUL.
    if (i < 0 || static_cast<size_t>(i) >= m_strText.size()) return L'\0';
    return m_strText[static_cast<size_t>(i)];
}

void ConsoleScript::PutChar(IConsoleSurface& surface, wchar_t ch) {
    if (m_nCol > m_lastCol) NewLine(surface);
    ++m_nCol;
    surface.DrawChar(ch, m_nCol, m_nRow, m_crCurrent);
}

void ConsoleScript::NewLine(IConsoleSurface& surface) {
    ++m_nRow;
    m_nCol = -1;
    if (m_nRow > m_lastRow) {
        m_nRow = m_lastRow;
        surface.ScrollUp(m_lastRow);
    }
}

void ConsoleScript::ClearScreen(IConsoleSurface& surface) {
    surface.Clear();
    m_nCol = -1;
    m_nRow = 0;
}

void ConsoleScript::Step(IConsoleSurface& surface) {
    int p = ++m_nPos;
    for (;;) {
        const wchar_t ch = At(p);
        if (ch == L'\0') {
            // The end of the text: clear now, start again at the next tick.
            // The colour carries over.
            m_nPos = -1;
            ClearScreen(surface);
            return;
        }
        if (ch != L'\\') {
            PutChar(surface, ch);
            return;
        }
        m_nPos = p + 1;
        switch (At(p + 1)) {
        case L'c':
            ClearScreen(surface);
            return;
        case L'd':
            return;
        case L'n':
            NewLine(surface);
            return;
        case L't':
            for (int i = 0; i < 4; ++i) PutChar(surface, L' ');
            return;
        case L'h':
        case L'u':
            m_crCurrent = At(p + 1) == L'h' ? CONSOLE_HIGHLIGHT : CONSOLE_NORMAL;
            p += 2;
            m_nPos = p;
            continue;
        case L's':
            m_nPos = p + 2;
            for (;;) {
                const int j = m_nPos;
                const wchar_t c = At(j);
                if (c == L'\0') {
                    // A span still open at the end of the text ends there:
                    // the next tick reads the end and starts again, rather
                    // than reading past the text.
                    m_nPos = j - 1;
                    return;
                }
                if (c == L'\\' && At(j + 1) == L's') {
                    m_nPos = j + 1;
                    return;
                }
                PutChar(surface, c);
                m_nPos = j + 1;
            }
        default:
            // Not a code: the backslash is dropped and the next character is
            // handled on its own, in this same tick.
            p += 1;
            continue;
        }
    }
}

}  // namespace qv
