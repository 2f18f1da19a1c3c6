#include "core/CommandLine.h"

#include "core/Options.h"

namespace qv {
namespace {

struct OptionWord {
    std::wstring_view word;
    uint32_t bit;
};

constexpr OptionWord kWords[] = {
    {L"nocheckver", CMDLINE_NOCHECKVER},
    {L"nocheckrun", CMDLINE_NOCHECKRUN},
    {L"startup", CMDLINE_STARTUP},
    {L"minimized", CMDLINE_STARTUP},
    {L"m", CMDLINE_STARTUP},
    {L"install", CMDLINE_INSTALL},
    {L"exit", CMDLINE_EXIT},
    {L"x", CMDLINE_EXIT},
    {L"wait", CMDLINE_WAIT},
    {L"w", CMDLINE_WAIT},
    {L"settings", CMDLINE_SETTINGS},
    {L"next", CMDLINE_NEXT},
    {L"prev", CMDLINE_PREV},
    {L"previous", CMDLINE_PREV},
    {L"escape", CMDLINE_ESCAPE},
};

// Only ASCII letters fold: every option word is ASCII, and a locale-aware
// fold could let a non-ASCII letter (a dotless i, a long s) stand in for one.
wchar_t FoldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualsWord(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (FoldAscii(text[i]) != word[i]) return false;
    }
    return true;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

uint32_t ParseCommandLineArg(std::wstring_view text, bool isSwitch) {
    if (!isSwitch) return 0;
    for (const OptionWord& w : kWords) {
        if (EqualsWord(text, w.word)) return w.bit;
    }
    return 0;
}

std::vector<std::wstring> SplitCommandLine(std::wstring_view cmd) {
    std::vector<std::wstring> args;
    size_t i = 0;
    const size_t n = cmd.size();

    // The program name: quotes only group, backslashes are path separators,
    // and it ends at the first blank outside quotes (possibly empty).
    {
        std::wstring name;
        bool quoted = false;
        for (; i < n; ++i) {
            const wchar_t c = cmd[i];
            if (c == L'"') {
                quoted = !quoted;
            } else if (IsBlank(c) && !quoted) {
                break;
            } else {
                name += c;
            }
        }
        args.push_back(std::move(name));
    }

    for (;;) {
        while (i < n && IsBlank(cmd[i])) ++i;
        if (i >= n) break;

        std::wstring arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(cmd[i]))) {
            if (cmd[i] == L'\\') {
                size_t slashes = 0;
                while (i < n && cmd[i] == L'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && cmd[i] == L'"') {
                    // 2k backslashes before a quote: k backslashes, and the
                    // quote is a delimiter; 2k+1: k backslashes and a quote.
                    arg.append(slashes / 2, L'\\');
                    if (slashes % 2 == 1) {
                        arg += L'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, L'\\');
                }
                continue;
            }
            if (cmd[i] == L'"') {
                // Inside quotes a doubled quote stands for one quote.
                if (quoted && i + 1 < n && cmd[i + 1] == L'"') {
                    arg += L'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += cmd[i];
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

uint32_t ParseCommandLine(std::wstring_view commandLine) {
    const std::vector<std::wstring> args = SplitCommandLine(commandLine);
    uint32_t bits = 0;
    for (size_t k = 1; k < args.size(); ++k) {
        std::wstring_view a = args[k];
        const bool isSwitch = !a.empty() && (a.front() == L'/' || a.front() == L'-');
        if (isSwitch) a.remove_prefix(1);
        bits |= ParseCommandLineArg(a, isSwitch);
    }
    return bits;
}

}  // namespace qv
