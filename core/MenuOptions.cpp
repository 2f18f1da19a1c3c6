/*
 * Pure functions over the options word for the Menu popup's commands: the new word, what to redo
 * afterwards, and the item's mark. The size commands share kSizeBits, and the five check commands
 * share ToggledBit, so applying and marking use the same bit.
 */
#include "core/MenuOptions.h"

#include "core/Options.h"

namespace qv {
namespace {

constexpr uint32_t kSizeBits = FLAG_SIZE_MEDIUM | FLAG_SIZE_LARGE | FLAG_FULL_SCREEN;

// The bit a check command toggles; 0 for the size commands.
uint32_t ToggledBit(OptionCommand command) {
    switch (command) {
    case OptionCommand::LargeIcons: return FLAG_LARGE_ICONS;
    case OptionCommand::DarkTheme: return FLAG_DARK_THEME;
    case OptionCommand::CompactMode: return FLAG_COMPACT_MODE;
    case OptionCommand::ReplaceAltTab: return FLAG_REPLACE_ALT_TAB;
    case OptionCommand::ReplaceWinTab: return FLAG_REPLACE_WIN_TAB;
    // A size command gives 0, and XOR with 0 would leave the word unchanged.
    default: return 0;
    }
}

}  // namespace

uint32_t ApplyOptionCommand(OptionCommand command, uint32_t flags) {
    switch (command) {
    // Small clears full screen as well, so picking Small, Medium or Large always leaves full
    // screen.
    case OptionCommand::SizeSmall: return flags & ~kSizeBits;
    case OptionCommand::SizeMedium: return (flags & ~kSizeBits) | FLAG_SIZE_MEDIUM;
    case OptionCommand::SizeLarge: return (flags & ~kSizeBits) | FLAG_SIZE_LARGE;
    // The size bits are kept: Large (0x400) becomes 0xC00, and a later SizeLarge gives 0x400 back.
    case OptionCommand::SizeFullScreen: return flags | FLAG_FULL_SCREEN;
    default: return flags ^ ToggledBit(command);
    }
}

OptionRefresh RefreshAfter(OptionCommand command) {
    switch (command) {
    case OptionCommand::LargeIcons:
    case OptionCommand::CompactMode: return OptionRefresh::TaskPanel;
    case OptionCommand::DarkTheme: return OptionRefresh::Theme;
    case OptionCommand::ReplaceAltTab:
    case OptionCommand::ReplaceWinTab: return OptionRefresh::KeyboardHook;
    // All four size commands land here.
    default: return OptionRefresh::WindowSize;
    }
}

MenuMark OptionMark(OptionCommand command, uint32_t flags) {
    // The masked value includes full screen, so in full screen none of Small, Medium or Large
    // matches and none is marked.
    const uint32_t size = flags & kSizeBits;
    switch (command) {
    case OptionCommand::SizeSmall: return {MarkKind::Radio, size == 0};
    case OptionCommand::SizeMedium: return {MarkKind::Radio, size == FLAG_SIZE_MEDIUM};
    case OptionCommand::SizeLarge: return {MarkKind::Radio, size == FLAG_SIZE_LARGE};
    case OptionCommand::SizeFullScreen: return {MarkKind::Radio, (flags & FLAG_FULL_SCREEN) != 0};
    default: return {MarkKind::Check, (flags & ToggledBit(command)) != 0};
    }
}

}  // namespace qv
