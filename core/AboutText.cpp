/*
 * Builds the about text as one string in the console notation, ready for the console interpreter
 * to play tick by tick. AboutText joins fixed lines, the year cut from the compiler date, the date
 * reshaped by BuildDateText, the time, a run of pauses, then the scripted mock disk format and
 * closing lines that name the web host.
 */
#include "core/AboutText.h"

namespace qv {
namespace {

// Each char becomes one wchar_t unchanged, so only ASCII keeps its meaning; the compiler's date
// and time strings are ASCII.
std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// A count of zero or less gives an empty string; here it builds runs of \d codes, one paused tick
// each.
std::wstring Repeat(std::wstring_view piece, int count) {
    std::wstring out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

constexpr wchar_t kMockFormat[] =
    L"\\c\\sC:\\Windows>\\s\\d\\d\\d\\d\\hformat c:\\u\\d\\d\\n\\n\\h\\sWARNING:\\s\\u\\s ALL DATA ON "
    L"NON-REMOVABLE DISK\\s\\n\\sDRIVE C: WILL BE LOST!\\s\\n\\n\\d\\d\\sProceed with Format (Y/N)? "
    L"\\s\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\hY\\u\\d\\d\\n\\n\\sFormating progress\\s\\d\\d"
    L"......................\\n........................................\\n"
    L"........................................\\d\\d\\d\\n\\n\\sFormat complete!\\s\\n\\n\\n\\d\\d\\d\\d"
    L"\\sC:\\>\\s\\d\\d\\d\\d\\d\\d\\d";

}  // namespace

// Keeps the first blank of a run and drops the rest, so a one-digit day padded with two blanks
// gets one; a two-digit day passes unchanged.
std::wstring BuildDateText(std::string_view compilerDate) {
    std::wstring out;
    bool lastBlank = false;
    for (char c : compilerDate) {
        const bool blank = c == ' ';
        if (!(blank && lastBlank)) out += static_cast<wchar_t>(c);
        lastBlank = blank;
    }
    return out;
}

std::wstring AboutText(std::string_view compilerDate, std::string_view compilerTime, std::wstring_view webHost) {
    const std::string_view year = compilerDate.size() >= 4 ? compilerDate.substr(compilerDate.size() - 4) : "";
    std::wstring text;
    text += L"\\uQuorvex 3.9\\n";
    text += L"Copyright (c) " + Widen(year) + L" Pelmorand Software\\n";
    text += L"\\s" + std::wstring(40, L'-') + L"\\s\\d\\d\\d\\d\\n\\n";
    text += L"Designed and written by\\n\\t\\hMara Ostenfeld\\u\\d\\d\\d\\d\\n\\n";
    text += L"QUORVEX IS SUPPLIED AS IS, WITH NO WARRANTY.\\n"
            L"IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR\\n"
            L"ANY DAMAGE OR LOSS OF DATA THAT MAY RESULT\\n"
            L"FROM THE USE OR MISUSE OF THIS SOFTWARE.\\u\\n\\n";
    // The eight pauses hold the time on screen for eight ticks before the mock format begins.
    text += L"Compiled on " + BuildDateText(compilerDate) + L", at " + Widen(compilerTime) + Repeat(L"\\d", 8);
    text += kMockFormat;
    // The \c code clears the mock run before the closing lines.
    text += L"\\cJust a joke ;)\\n\\nPlease visit ";
    text += webHost;
    text += L" for updates.\\n\\nHave a nice day!" + Repeat(L"\\d", 12);
    return text;
}

}  // namespace qv
