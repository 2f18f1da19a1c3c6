// The console interpreter over arbitrary texts and screen sizes: every tick
// ends, draws only inside the screen's rows, never leaves the position past
// the text, and the text starts again within one tick per character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ConsoleScript.h"

namespace {

struct CheckedSurface final : qv::IConsoleSurface {
    int lastCol = 0, lastRow = 0;
    void DrawChar(wchar_t, int col, int row, uint32_t color) override {
        if (col < 0 || col > lastCol + 1) std::abort();
        // A screen shorter than one line has lastRow -1: it keeps to that row.
        if (row < (lastRow < 0 ? lastRow : 0) || row > (lastRow < 0 ? 0 : lastRow)) std::abort();
        if (color != qv::CONSOLE_NORMAL && color != qv::CONSOLE_HIGHLIGHT) std::abort();
    }
    void ScrollUp(int row) override {
        if (row != lastRow) std::abort();
    }
    void Clear() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CheckedSurface surface;
    surface.lastCol = data[0] % 64 - 1;  // down to a screen too narrow for one cell
    surface.lastRow = data[1] % 16 - 1;
    data += 2;
    size -= 2;

    // The text as UTF-16 units; most inputs are plain bytes so the codes
    // (backslash and a letter) come up often.
    std::wstring text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8));
            i += 2;
        } else {
            text += static_cast<wchar_t>(data[i]);
        }
    }
    const size_t effective = text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0');

    qv::ConsoleScript script;
    script.SetText(text);
    script.SetGeometry(surface.lastCol, surface.lastRow);
    // Two full rounds: every tick uses up at least one character, so each
    // round ends within length + 1 ticks.
    for (int round = 0; round < 2; ++round) {
        size_t ticks = 0;
        do {
            script.Step(surface);
            if (script.m_nPos < -1 || script.m_nPos + 1 > static_cast<int>(effective)) std::abort();
            if (++ticks > effective + 1) std::abort();
        } while (script.m_nPos != -1);
    }
    return 0;
}
