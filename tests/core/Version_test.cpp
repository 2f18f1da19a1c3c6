#include "core/Version.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qv {

static void PrintTo(const Version& v, std::ostream* os) {
    *os << v.major << "." << v.minor << "." << v.build << "." << v.revision;
}

namespace {

TEST(UpdateVersion, ServerTextsParseAndCompareWithThisBuild) {
    const std::string longText = "3.9.0." + std::string(24, '0') + "12";  // 32 bytes
    const struct Case {
        std::string text;
        Version parsed;
        bool newer;
    } cases[] = {
        {"3.9.0.0", {3, 9, 0, 0}, false},
        {"3.9.0.0\r\n", {3, 9, 0, 0}, false},
        {"3.9.0.1", {3, 9, 0, 1}, true},
        {"3.9.1", {3, 9, 1, 0}, true},
        {"3.10", {3, 10, 0, 0}, true},
        {"4", {4, 0, 0, 0}, true},
        {"", {0, 0, 0, 0}, false},
        {"300.1.0.0", {300, 1, 0, 0}, true},
        {"3.8.99.99", {3, 8, 99, 99}, false},
        // Only the first 31 bytes count: the last number is cut after its "1".
        {longText, {3, 9, 0, 1}, true},
        // A leading letter: the first reading finds no digit, the 4 is second.
        {"v4.0", {0, 4, 0, 0}, false},
        // Any non-digits separate; the first number may carry spaces and a sign.
        {"  +3 / 9 - 2", {3, 9, 2, 0}, true},
        {"-7.9.1", {-7, 9, 1, 0}, false},
        {"-.5", {0, 5, 0, 0}, false},
        // Later numbers start at a digit, so a minus there is a separator.
        {"3.-10.-1", {3, 10, 1, 0}, true},
        // Out of 32-bit range: clamped.
        {"99999999999.1", {2147483647, 1, 0, 0}, true},
        {"-99999999999.1", {-2147483647 - 1, 1, 0, 0}, false},
        {"1.99999999999999999999", {1, 2147483647, 0, 0}, false},
        // A NUL ends the text.
        {std::string("3.9\0.5", 6), {3, 9, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(ParseVersion(c.text), c.parsed);
        EXPECT_EQ(IsNewer(ParseVersion(c.text)), c.newer);
    }
}

TEST(UpdateVersion, PackingKeepsTheLowByteOfEachNumber) {
    EXPECT_EQ(PackVersion({3, 9, 0, 1}), 0x03090001u);
    EXPECT_EQ(PackVersion({300, 1, 0, 0}), 0x2C010000u);
    EXPECT_EQ(PackVersion({-1, 256, 511, 7}), 0xFF00FF07u);
    EXPECT_EQ(UnpackVersion(0x2C010000u), (Version{44, 1, 0, 0}));
    EXPECT_EQ(UnpackVersion(0xFFFEFDFCu), (Version{255, 254, 253, 252}));
}

}  // namespace
}  // namespace qv
