/*
 * Tests how LangDocument reads a parsed language file: which root it accepts, where a string's
 * value is read from under the root's CompactMode attribute, which string element an id picks,
 * when the text for 34201 is kept, and how the LANGID value picks a row of the language table.
 * Each case becomes XML text that the test reader parses and Load passes to
 * LangDocument::FromRoot. The test then queries the result with String or LangId.
 */
#include "core/LangDocument.h"

#include <gtest/gtest.h>

#include "core/LangTable.h"
#include "tests/core/MiniXml.h"

namespace qv {
namespace {

// Yields nullopt both for text the test reader rejects and for a root that FromRoot refuses, so a
// test only sees that loading failed, not which step failed.
std::optional<LangDocument> Load(std::string_view xml) {
    std::optional<DomElement> root = testxml::Reader::Parse(xml);
    if (!root) return std::nullopt;
    return LangDocument::FromRoot(std::move(*root));
}

TEST(LangDocument, OnlyTheElementResourceIsALanguageFile) {
    EXPECT_TRUE(Load("<resource/>"));
    // A declaration, a comment and a trailing newline around the root still leave it accepted.
    EXPECT_TRUE(Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- x --><resource></resource>\n"));
    // The root name must match exactly, so the plural and the capitalised form are both refused.
    EXPECT_FALSE(Load("<resources/>"));
    EXPECT_FALSE(Load("<Resource/>"));
    EXPECT_FALSE(Load("<resource>"));  // not well-formed
}

// Where a property stands decides whether it counts; an element that exists
// answers even when its property is missing (no fall-back).
TEST(LangDocument, PropertiesStandWhereCompactModeSays) {
    // CompactMode reads like a signed decimal integer: ' -2' turns compact mode on and 'true'
    // reads as 0, the element mode. An empty expected text marks a string element that was found
    // but has no property where the mode looks.
    struct Case {
        const char* root;
        const char* string;
        std::optional<std::wstring> text;
    } cases[] = {
        {"<resource>", "<string id='1002' value='Attr'/>", L""},
        {"<resource CompactMode='1'>", "<string id='1002' value='Attr'/>", L"Attr"},
        {"<resource CompactMode=' -2'>", "<string id='1002' value='Attr'/>", L"Attr"},
        {"<resource CompactMode='true'>", "<string id='1002' value='Attr'/>", L""},
        {"<resource CompactMode='0'>", "<string id='1002'><value>Elem</value></string>", L"Elem"},
        {"<resource CompactMode='1'>", "<string id='1002'><value>Elem</value></string>", L""},
        // Compact mode is always an attribute of the root.
        {"<resource><CompactMode>1</CompactMode>", "<string id='1002' value='Attr'/>", L""},
        {"<resource>", "<string id='1002'><value>one</value><value>two</value></string>", L"one"},
        {"<resource>", "<string id='1002'><value>a<b>b<c>c</c></b><!-- no -->d</value></string>", L"abcd"},
        {"<resource>", "<string id='1002'><value>  two\n lines </value></string>", L"  two\n lines "},
        {"<resource>", "<string id='1002'><value><![CDATA[<&>]]> &lt;&amp;&#x41;</value></string>", L"<&> <&A"},
        {"<resource>", "<string id='1002'><value>Break\\nhere, C:\\\\new, C:\\dir</value></string>",
         L"Break\nhere, C:\\new, C:\\dir"},
        {"<resource>", "<string id='1002'><Value>case</Value></string>", L""},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string(c.root) + c.string + "</resource>";
        const std::optional<LangDocument> doc = Load(xml);
        ASSERT_TRUE(doc) << xml;
        // In element mode the first value child is read. The text of its nested elements is joined
        // in order, comments are dropped, whitespace is kept and entities and CDATA are expanded.
        // The backslash escapes for a newline and for a backslash are resolved, while the
        // backslash before dir stays.
        EXPECT_EQ(doc->String(1002), c.text) << xml;
    }
}

TEST(LangDocument, LookupTakesTheFirstDirectChildWithExactlyTheDecimalId) {
    const std::optional<LangDocument> doc = Load(R"(<resource CompactMode="1">
        <string id="01002" value="leading zero"/>
        <string id="+1003" value="sign"/>
        <string id=" 1004" value="blank"/>
        <string id="1006" value="first"/>
        <string id="1006" value="second"/>
        <string id="1007"/>
        <String id="1008" value="case"/>
        <group><string id="1009" value="nested"/></group>
        <menu id="2006" value="a menu"/>
        <string value="no id"/>
        <string id="4294967295" value="largest"/>
    </resource>)");
    ASSERT_TRUE(doc);
    struct Case {
        uint32_t id;
        std::optional<std::wstring> text;
    } cases[] = {
        {1002, std::nullopt}, {1003, std::nullopt}, {1004, std::nullopt}, {1006, L"first"},
        {1007, L""},          {1008, std::nullopt}, {1009, std::nullopt}, {2006, std::nullopt},
        {0, std::nullopt},    {4294967295u, L"largest"},
    };
    // Each of these gives nullopt: id text with a leading zero, a sign or a blank, a differently
    // cased or nested element, a menu, and an element without an id, which id 0 does not reach. A
    // matching element without a value gives an empty string, and 4294967295 shows that the full
    // uint32 range is read.
    for (const Case& c : cases) EXPECT_EQ(doc->String(c.id), c.text) << c.id;
}

// The update check formats 34201 with three integers: a translation that
// would read anything else falls back to the built-in text.
TEST(LangDocument, NewVersionTextIsUsedOnlyAsAnIntegerFormat) {
    struct Case {
        const char* value;
        bool used;
    } cases[] = {
        {"Neue Version %d.%d (%d)!", true},
        {"Neue Version %d.%d", true},
        {"Neue Version %s", false},
        {"%d.%d.%d.%d", false},
        {"%n", false},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<resource CompactMode='1'><string id='34201' value='") + c.value +
                                "'/><string id='34200' value='" + c.value + "'/></resource>";
        const std::optional<LangDocument> doc = Load(xml);
        ASSERT_TRUE(doc);
        // Two or three %d conversions are accepted. A %s, a fourth %d or a %n makes String(34201)
        // return nullopt.
        EXPECT_EQ(doc->String(34201).has_value(), c.used) << c.value;
        EXPECT_TRUE(doc->String(34200)) << "only the format string is checked";
    }
}

TEST(LangDocument, LangIdSelectsARecordOfTheLanguageTable) {
    // These are the fields FindLanguageRecord is expected to return. The record 1033 with code
    // page 0 and char set 1 is what an absent, unknown or unreadable LANGID leads to.
    struct Case {
        const char* xml;
        uint16_t langId;
        uint16_t codePage;
        uint8_t charSet;
    } cases[] = {
        {"<resource/>", 1033, 0, 1},
        {"<resource CompactMode='1' LANGID='1031'/>", 1031, 1252, 0},
        {"<resource><LANGID>1049</LANGID></resource>", 1049, 1251, 204},
        {"<resource LANGID='1049'/>", 1033, 0, 1},  // an attribute outside compact mode
        {"<resource CompactMode='1' LANGID='2052'/>", 2052, 936, 134},
        {"<resource CompactMode='1' LANGID='3082'/>", 3082, 1252, 0},
        {"<resource CompactMode='1' LANGID='9999'/>", 1033, 0, 1},
        {"<resource CompactMode='1' LANGID='66567'/>", 1031, 1252, 0},  // 0x10407: low 16 bits
        {"<resource CompactMode='1' LANGID='0x0407'/>", 1033, 0, 1},
    };
    for (const Case& c : cases) {
        const std::optional<LangDocument> doc = Load(c.xml);
        ASSERT_TRUE(doc) << c.xml;
        // LANGID follows the same placement rule as string properties. It is read as decimal, so
        // '0x0407' finds no match, and only its low 16 bits are kept, which takes 66567 to 1031.
        const LanguageRecord& r = FindLanguageRecord(doc->LangId());
        EXPECT_EQ(r.langId, c.langId) << c.xml;
        EXPECT_EQ(r.codePage, c.codePage) << c.xml;
        EXPECT_EQ(r.charSet, c.charSet) << c.xml;
    }
}

}  // namespace
}  // namespace qv
