// The about console's text interpreter: one step per timer tick over a text
// with its own escape codes, drawing through a small surface so that the
// window side only paints. Platform-free.
//
// Notation: a backslash starts a two-character code. \c clears the screen,
// \d pauses a tick, \n starts a new line (scrolling at the bottom), \t prints
// four blanks, \h and \u switch to the highlight or the normal colour without
// using a tick, \s ... \s prints everything between at once, backslashes
// included. A backslash before any other character is dropped. At the end of
// the text the screen clears and the text starts again.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

constexpr uint32_t CONSOLE_NORMAL = 0xCCCCCC;     // COLORREF, light grey
constexpr uint32_t CONSOLE_HIGHLIGHT = 0xFFFFFF;  // white

// The built-in demonstration text.
extern const wchar_t CONSOLE_DEMO_TEXT[];

// Where the interpreter draws. Cells are (column, row) from (0, 0).
class IConsoleSurface {
public:
    virtual ~IConsoleSurface() = default;
    // One character in a cell; a blank draws nothing visible.
    virtual void DrawChar(wchar_t ch, int col, int row, uint32_t color) = 0;
    // Moves every text row up by one (the top row goes) and blanks `lastRow`.
    virtual void ScrollUp(int lastRow) = 0;
    // Blanks the whole screen.
    virtual void Clear() = 0;
};

class ConsoleScript {
public:
    ConsoleScript() : m_strText(CONSOLE_DEMO_TEXT) {}

    // Replaces the text; the position and the colour stay.
    void SetText(std::wstring text) { m_strText = std::move(text); }
    const std::wstring& Text() const { return m_strText; }

    // The last column and row of the screen: a row holds lastCol + 2
    // characters, since the wrap test comes before the column advances.
    void SetGeometry(int lastCol, int lastRow) {
        m_lastCol = lastCol;
        m_lastRow = lastRow;
    }

    // One tick.
    void Step(IConsoleSurface& surface);

    // Column of the last character on the current row (-1: none yet), the
    // row, the index of the item handled last (-1: before the start) and the
    // colour of the text printed now. The cursor stands at (m_nCol + 1, m_nRow).
    int m_nCol = -1;
    int m_nRow = 0;
    int m_nPos = -1;
    uint32_t m_crCurrent = CONSOLE_NORMAL;

private:
    // The character at i; the index equal to the length reads the closing NUL.
    wchar_t At(int i) const;
    void PutChar(IConsoleSurface& surface, wchar_t ch);
    void NewLine(IConsoleSurface& surface);
    void ClearScreen(IConsoleSurface& surface);

    std::wstring m_strText;
    int m_lastCol = 0;
    int m_lastRow = 0;
};

}  // namespace qv
