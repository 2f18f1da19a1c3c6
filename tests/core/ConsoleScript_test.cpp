/*
 * Plays ConsoleScript text on Grid, a fake IConsoleSurface that keeps the characters and colours
 * of each cell and counts draws, scrolls and clears. Console pairs the two and sets the script's
 * geometry to cols - 2 and rows - 1. Each tick calls Step once, so every test counts ticks per
 * item and then reads the rows, the colours and the script's position, column and row fields.
 */
#include "core/ConsoleScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// A screen of character cells, as the back buffer would show them.
class Grid final : public IConsoleSurface {
public:
    Grid(int cols, int rows) : m_cols(cols), m_rows(rows) { Clear(); }

    void DrawChar(wchar_t ch, int col, int row, uint32_t color) override {
        ++draws;
        if (col < 0 || row < 0 || col >= m_cols || row >= m_rows) return;
        m_cells[row][col] = ch;
        m_colors[row][col] = color;
    }
    void ScrollUp(int lastRow) override {
        ++scrolls;
        m_cells.erase(m_cells.begin());
        // Row 0 goes and a blank row enters at lastRow, so the grid keeps its row count and any
        // rows below lastRow stay where they are.
        m_cells.insert(m_cells.begin() + lastRow, std::wstring(m_cols, L' '));
        m_colors.erase(m_colors.begin());
        m_colors.insert(m_colors.begin() + lastRow, std::vector<uint32_t>(m_cols, 0));
    }
    void Clear() override {
        ++clears;
        m_cells.assign(m_rows, std::wstring(m_cols, L' '));
        m_colors.assign(m_rows, std::vector<uint32_t>(m_cols, 0));
    }

    std::wstring Row(int r) const {
        std::wstring s = m_cells[r];
        // Trailing blanks are cut; an all-blank row gives npos + 1, which wraps to 0, so the row
        // reads as empty.
        return s.substr(0, s.find_last_not_of(L' ') + 1);
    }
    uint32_t Color(int col, int row) const { return m_colors[row][col]; }

    int draws = 0, scrolls = 0, clears = 0;

private:
    int m_cols, m_rows;
    std::vector<std::wstring> m_cells;
    std::vector<std::vector<uint32_t>> m_colors;
};

// A console with `cols` characters a row (lastCol = cols - 2) and `rows` rows.
struct Console {
    Console(const std::wstring& text, int cols = 20, int rows = 4) : grid(cols, rows) {
        script.SetText(text);
        script.SetGeometry(cols - 2, rows - 1);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) script.Step(grid);
    }
    ConsoleScript script;
    Grid grid;
};

TEST(ConsoleScript, ColourChangeTakesNoTick) {
    Console c(L"\\hYES\\uno");
    c.Ticks(1);
    EXPECT_EQ(L"Y", c.grid.Row(0));
    EXPECT_EQ(CONSOLE_HIGHLIGHT, c.grid.Color(0, 0));
    c.Ticks(2);
    EXPECT_EQ(L"YES", c.grid.Row(0));
    c.Ticks(1);
    EXPECT_EQ(L"YESn", c.grid.Row(0));
    EXPECT_EQ(CONSOLE_NORMAL, c.grid.Color(3, 0));
}

TEST(ConsoleScript, TicksPerItem) {
    struct Case {
        const wchar_t* text;
        int ticks;
        const wchar_t* row0;
    };
    const Case cases[] = {
        {L"\\xy", 1, L"x"},                   // no code: the letter alone
        {L"ab\\\\cd", 3, L""},               // two backslashes then c: a clear
        {L"\\sC:\\>\\s!", 1, L"C:\\>"},       // a span prints backslashes, in one tick
        {L"\\sC:\\>\\s!", 2, L"C:\\>!"},
        {L"\\d\\da", 2, L""},
        {L"\\d\\da", 3, L"a"},
        {L"a\\tb", 3, L"a    b"},
        {L"a\\C", 2, L"aC"},                  // codes are case-sensitive
    };
    for (const Case& k : cases) {
        Console c(k.text);
        c.Ticks(k.ticks);
        EXPECT_EQ(k.row0, c.grid.Row(0)) << k.text;
    }
}

TEST(ConsoleScript, RowHoldsLastColPlusTwoCharacters) {
    Console c(L"abcdefg", 6, 3);  // lastCol 4
    c.Ticks(7);
    EXPECT_EQ(L"abcdef", c.grid.Row(0));
    EXPECT_EQ(L"g", c.grid.Row(1));
}

TEST(ConsoleScript, TabWrapsWithinItsBlanks) {
    Console c(L"abcde\\tX", 6, 3);
    c.Ticks(6);
    EXPECT_EQ(1, c.script.m_nRow);
    // m_nCol is the column last written: e sits at 4, and the tab writes four blanks, one at
    // column 5 and three at columns 0..2 of row 1, so X lands at column 3.
    EXPECT_EQ(2, c.script.m_nCol) << "one blank on the first row, three on the next";
    c.Ticks(1);
    EXPECT_EQ(L"   X", c.grid.Row(1));
}

TEST(ConsoleScript, NewLineBelowTheLastRowScrolls) {
    Console c(L"a\\nb\\nc\\nd", 10, 3);
    c.Ticks(5);
    EXPECT_EQ(L"a", c.grid.Row(0));
    EXPECT_EQ(L"c", c.grid.Row(2));
    // Rows 0..2 already hold a, b and c, so the third new line cannot move down: the grid scrolls
    // and m_nRow stays at the last row, 2.
    c.Ticks(1);  // the third new line: scroll
    EXPECT_EQ(1, c.grid.scrolls);
    EXPECT_EQ(2, c.script.m_nRow);
    EXPECT_EQ(L"b", c.grid.Row(0));
    EXPECT_EQ(L"c", c.grid.Row(1));
    EXPECT_EQ(L"", c.grid.Row(2));
    c.Ticks(1);
    EXPECT_EQ(L"d", c.grid.Row(2));
}

TEST(ConsoleScript, EndOfTextClearsThenStartsAgainKeepingTheColour) {
    Console c(L"ab\\h");
    c.Ticks(2);
    const int clearsBefore = c.grid.clears;
    // The \h after b costs no tick, so this tick reaches the end: it clears, sets m_nPos to -1 and
    // keeps the highlight for the next pass.
    c.Ticks(1);  // reads the end: clear, no character
    EXPECT_EQ(clearsBefore + 1, c.grid.clears);
    EXPECT_EQ(-1, c.script.m_nPos);
    EXPECT_EQ(L"", c.grid.Row(0));
    EXPECT_EQ(CONSOLE_HIGHLIGHT, c.script.m_crCurrent);
    c.Ticks(1);
    EXPECT_EQ(L"a", c.grid.Row(0));
    EXPECT_EQ(CONSOLE_HIGHLIGHT, c.grid.Color(0, 0));
}

TEST(ConsoleScript, SpanOpenAtTheEndEndsThere) {
    Console c(L"x\\sab");
    c.Ticks(2);
    EXPECT_EQ(L"xab", c.grid.Row(0));
    EXPECT_EQ(4, c.script.m_nPos) << "left on the last character, not on the end";
    c.Ticks(1);
    EXPECT_EQ(-1, c.script.m_nPos);
    EXPECT_EQ(L"", c.grid.Row(0));
    c.Ticks(1);
    EXPECT_EQ(L"x", c.grid.Row(0));
}

TEST(ConsoleScript, LoneBackslashAtTheEndStartsAgain) {
    Console c(L"a\\");
    c.Ticks(2);
    EXPECT_EQ(-1, c.script.m_nPos);
    c.Ticks(1);
    EXPECT_EQ(L"a", c.grid.Row(0));
}

TEST(ConsoleScript, CursorCell) {
    Console c(L"ab\\ncd\\cx");
    c.Ticks(2);
    // m_nCol + 1 is the cursor column; the new line resets it to 0 on row 1, and the \c after cd
    // clears and returns the cursor to row 0.
    EXPECT_EQ(2, c.script.m_nCol + 1);
    c.Ticks(1);
    EXPECT_EQ(0, c.script.m_nCol + 1);
    EXPECT_EQ(1, c.script.m_nRow);
    c.Ticks(3);
    EXPECT_EQ(0, c.script.m_nCol + 1);
    EXPECT_EQ(0, c.script.m_nRow);
}

TEST(ConsoleScript, ReplacingTheTextKeepsThePosition) {
    Console c(L"abc");
    c.Ticks(2);
    // Two characters are done, so the next read takes index 2 of the new text, which is Z.
    c.script.SetText(L"XYZW");
    c.Ticks(1);
    EXPECT_EQ(L"abZ", c.grid.Row(0));
}

TEST(ConsoleScript, DemonstrationTextOpensWithThePromptAtOnce) {
    Console c(CONSOLE_DEMO_TEXT, 46, 6);
    c.Ticks(2);  // clear, then the prompt span
    EXPECT_EQ(L"C:\\Windows>", c.grid.Row(0));
    c.Ticks(5);  // four pauses, then the white f
    EXPECT_EQ(L"C:\\Windows>f", c.grid.Row(0));
    EXPECT_EQ(CONSOLE_HIGHLIGHT, c.grid.Color(11, 0));
    // The whole text plays and starts again.
    int ticks = 0;
    // The tick cap stops a script that never wraps from hanging the test; the row check then sees
    // the clear made at the end.
    while (c.script.m_nPos != -1 && ticks < 10000) {
        c.Ticks(1);
        ++ticks;
    }
    EXPECT_LT(ticks, 10000);
    EXPECT_EQ(L"", c.grid.Row(0));
}

}  // namespace
}  // namespace qv
