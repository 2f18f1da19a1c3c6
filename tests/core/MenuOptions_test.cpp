/*
 * Tests ApplyOptionCommand, which returns the option flags after a menu command, and OptionMark,
 * which gives the mark of that command's menu item: a check for the toggles and a radio mark for
 * the four sizes. The size commands work on the three bits aliased M, L and F. Every case also
 * passes the bits in kOther and expects them back unchanged.
 */
#include "core/MenuOptions.h"

#include <gtest/gtest.h>

#include "core/Options.h"

namespace qv {
namespace {

constexpr uint32_t M = FLAG_SIZE_MEDIUM;
constexpr uint32_t L = FLAG_SIZE_LARGE;
constexpr uint32_t F = FLAG_FULL_SCREEN;
// Bits no command touches ride along unchanged.
constexpr uint32_t kOther = FLAG_AUTOSTART | FLAG_CHECK_UPDATES | FLAG_SHADOW | FLAG_NO_HOTKEY_ERROR;

TEST(ApplyOptionCommand, ChangesOnlyTheCommandsBits) {
    struct Case {
        OptionCommand command;
        uint32_t before;
        uint32_t after;
    };
    // Toggle commands flip only their own bit, as the paired LargeIcons and DarkTheme rows show.
    // Among the sizes, Small clears M, L and F, while Medium and Large set their own bit and clear
    // the other two. Full screen only adds F, so the size beneath it stays.
    const Case cases[] = {
        {OptionCommand::LargeIcons, 0, FLAG_LARGE_ICONS},
        {OptionCommand::LargeIcons, FLAG_LARGE_ICONS, 0},
        {OptionCommand::DarkTheme, 0, FLAG_DARK_THEME},
        {OptionCommand::DarkTheme, FLAG_DARK_THEME, 0},
        {OptionCommand::CompactMode, FLAG_LARGE_ICONS, FLAG_LARGE_ICONS | FLAG_COMPACT_MODE},
        {OptionCommand::ReplaceAltTab, FLAG_REPLACE_ALT_TAB | FLAG_REPLACE_WIN_TAB, FLAG_REPLACE_WIN_TAB},
        {OptionCommand::ReplaceWinTab, FLAG_REPLACE_ALT_TAB, FLAG_REPLACE_ALT_TAB | FLAG_REPLACE_WIN_TAB},
        // Sizes: full screen keeps the size underneath; a plain size leaves it.
        {OptionCommand::SizeSmall, M | F, 0},
        {OptionCommand::SizeSmall, M | L, 0},
        {OptionCommand::SizeMedium, L | F, M},
        {OptionCommand::SizeMedium, M, M},
        {OptionCommand::SizeLarge, M | F, L},
        {OptionCommand::SizeFullScreen, M, M | F},
        {OptionCommand::SizeFullScreen, M | F, M | F},  // already full screen: no bit changes
        {OptionCommand::SizeFullScreen, M | L, M | L | F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << static_cast<int>(c.command) << " on 0x" << std::hex
                                        << c.before);
        EXPECT_EQ(ApplyOptionCommand(c.command, c.before | kOther), c.after | kOther);
    }
}

TEST(ApplyOptionCommand, MediumThenFullScreenThenToggledBackIsMediumAgain) {
    uint32_t flags = ApplyOptionCommand(OptionCommand::SizeMedium, FLAGS_DEFAULT);
    flags = ApplyOptionCommand(OptionCommand::SizeFullScreen, flags);
    flags ^= FLAG_FULL_SCREEN;  // F11, a double click or the Full Screen button
    // The size under F came through unchanged, so medium is marked again once F is cleared.
    EXPECT_EQ(flags & (M | L | F), M);
    EXPECT_EQ(OptionMark(OptionCommand::SizeMedium, flags), (MenuMark{MarkKind::Radio, true}));
}

TEST(OptionMark, ChecksFollowTheirBitAndExactlyOneSizeIsMarked) {
    struct Case {
        uint32_t flags;
        bool small, medium, large, full;
    };
    const Case sizes[] = {
        {0, true, false, false, false},
        {M, false, true, false, false},
        {L, false, false, true, false},
        {F, false, false, false, true},
        {M | F, false, false, false, true},
        {L | F, false, false, false, true},
        {M | L, false, false, false, false},  // only from the registry: no size marked
    };
    // F outranks any size bit, a lone size bit marks its own item, and no size bits mark small. M
    // together with L marks nothing.
    for (const Case& c : sizes) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        const uint32_t flags = c.flags | kOther;
        EXPECT_EQ(OptionMark(OptionCommand::SizeSmall, flags), (MenuMark{MarkKind::Radio, c.small}));
        EXPECT_EQ(OptionMark(OptionCommand::SizeMedium, flags), (MenuMark{MarkKind::Radio, c.medium}));
        EXPECT_EQ(OptionMark(OptionCommand::SizeLarge, flags), (MenuMark{MarkKind::Radio, c.large}));
        EXPECT_EQ(OptionMark(OptionCommand::SizeFullScreen, flags), (MenuMark{MarkKind::Radio, c.full}));
    }

    const struct {
        OptionCommand command;
        uint32_t bit;
    } checks[] = {
        {OptionCommand::LargeIcons, FLAG_LARGE_ICONS},       {OptionCommand::DarkTheme, FLAG_DARK_THEME},
        {OptionCommand::CompactMode, FLAG_COMPACT_MODE},     {OptionCommand::ReplaceAltTab, FLAG_REPLACE_ALT_TAB},
        {OptionCommand::ReplaceWinTab, FLAG_REPLACE_WIN_TAB},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(testing::Message() << "command " << static_cast<int>(c.command));
        // Every bit set except the command's own gives an unchecked mark, so only that one bit is
        // read.
        EXPECT_EQ(OptionMark(c.command, 0xFFFFFFFF & ~c.bit), (MenuMark{MarkKind::Check, false}));
        EXPECT_EQ(OptionMark(c.command, c.bit), (MenuMark{MarkKind::Check, true}));
        // Toggling flips the mark.
        EXPECT_EQ(OptionMark(c.command, ApplyOptionCommand(c.command, c.bit)), (MenuMark{MarkKind::Check, false}));
    }
}

}  // namespace
}  // namespace qv
