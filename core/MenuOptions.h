// The option commands of the switcher's Menu popup: which bits of the options
// word each one changes, what has to be redone afterwards, and the mark its
// menu item shows.
#pragma once

#include <cstdint>

namespace qv {

enum class OptionCommand {
    LargeIcons,
    DarkTheme,
    CompactMode,
    SizeSmall,
    SizeMedium,
    SizeLarge,
    SizeFullScreen,
    ReplaceAltTab,
    ReplaceWinTab,
};

// What the switcher redoes after the bit changed.
enum class OptionRefresh {
    TaskPanel,     // icons at the new size, captions and panel width
    Theme,         // colours, brushes and button icons
    WindowSize,    // the switcher's size
    KeyboardHook,  // installed while either Replace option is on
};

enum class MarkKind { Check, Radio };

struct MenuMark {
    MarkKind kind;
    bool on;

    bool operator==(const MenuMark& o) const { return kind == o.kind && on == o.on; }
};

// The options word after the command. Full screen overrides the two size
// bits without touching them, so leaving it returns to the size chosen
// before.
uint32_t ApplyOptionCommand(OptionCommand command, uint32_t flags);

OptionRefresh RefreshAfter(OptionCommand command);

// The mark of the command's menu item for this options word. A word with
// both the Medium and Large bits (only the registry can hold one) marks no
// size at all.
MenuMark OptionMark(OptionCommand command, uint32_t flags);

}  // namespace qv
