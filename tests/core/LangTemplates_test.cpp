/*
 * Checks the binary menu and dialog templates that LangDocument builds from language files,
 * comparing them byte for byte with templates assembled by the Bytes helper. Menu and Dialog parse
 * the XML with the test reader, load it and ask for a template by id. Both return nullopt when the
 * document is refused or the template cannot be built. The menu tests cover nesting, separators,
 * end flags and children numbered under Count. The dialog tests cover the extended header, the
 * font block and each control record with its defaults.
 */
#include "core/LangTemplates.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/core/MiniXml.h"

namespace qv {
namespace {

// Expected template bytes, written field by field.
struct Bytes {
    // Every multi-byte value goes in little-endian order.
    std::vector<uint8_t> b;
    // W appends the low 16 bits of v, low byte first, so W(0x12345) gives 0x45 then 0x23.
    Bytes& W(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // D writes a 32-bit value as two words, low word first, so D(145) gives the bytes 145, 0, 0,
    // 0.
    Bytes& D(uint32_t v) { return W(v & 0xFFFF).W(v >> 16); }
    Bytes& B(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Each UTF-16 unit becomes one word and a zero word ends the string, so an empty string is a
    // single zero word.
    Bytes& S(std::u16string_view s) {
        for (char16_t c : s) W(c);
        return W(0);
    }
    // Zero bytes bring the size up to a multiple of four, the alignment each dialog control record
    // starts on.
    Bytes& Pad() {
        while (b.size() % 4) b.push_back(0);
        return *this;
    }
};

// Unparsable text is reported as a failure and then loaded as an empty element, which FromRoot
// refuses. The helper then returns nullopt and the test carries on instead of crashing on an empty
// optional.
std::optional<std::vector<uint8_t>> Menu(std::string_view xml, uint32_t id = 128) {
    std::optional<DomElement> root = testxml::Reader::Parse(xml);
    if (!root) ADD_FAILURE() << "not well-formed: " << xml;
    std::optional<LangDocument> doc = LangDocument::FromRoot(root.value_or(DomElement{}));
    return doc ? doc->MenuTemplate(id) : std::nullopt;
}

// Takes the same path as Menu but asks for a dialog template, whose id has no default.
std::optional<std::vector<uint8_t>> Dialog(std::string_view xml, uint32_t id) {
    std::optional<DomElement> root = testxml::Reader::Parse(xml);
    if (!root) ADD_FAILURE() << "not well-formed: " << xml;
    std::optional<LangDocument> doc = LangDocument::FromRoot(root.value_or(DomElement{}));
    return doc ? doc->DialogTemplate(id) : std::nullopt;
}

TEST(LangMenu, LevelsPopupsSeparatorsAndEndFlags) {
    const auto menu = Menu(R"(<resource><menu id="128">
        <menuitem><caption>&amp;Menu</caption>
            <menuitem><id>32771</id><caption>&amp;Large\tF2</caption></menuitem>
            <menuitem><caption>no id: a separator</caption></menuitem>
            <menuitem><id>5</id><caption>Sub</caption>
                <menuitem><id>65543</id><caption>Deep</caption></menuitem>
            </menuitem>
        </menuitem>
        <menuitem><id>32779</id><caption>E&amp;xit</caption></menuitem>
    </menu></resource>)");
    // Two zero words start the template, then one record per item in depth-first order. A popup is
    // a flag word and its caption; any other item is flags, id and caption. The last item of each
    // level gets MENU_END, and an item without an id becomes a separator with an empty caption.
    // The backslash-t written in a caption becomes a tab.
    const Bytes expected = Bytes()
                               .W(0).W(0)
                               .W(MENU_POPUP).S(u"&Menu")
                               .W(0).W(32771).S(u"&Large\tF2")
                               .W(MENU_SEPARATOR).W(0).S(u"")
                               .W(MENU_POPUP | MENU_END).S(u"Sub")  // its id is lost
                               .W(MENU_END).W(7).S(u"Deep")         // low 16 bits
                               .W(MENU_END).W(32779).S(u"E&xit");
    EXPECT_EQ(menu, expected.b);
}

TEST(LangMenu, CountTakesNumberedChildrenAndMissingOnesAreSeparators) {
    const auto menu = Menu(R"(<resource CompactMode="1"><menu id="128" Count="3">
        <menuitem id="77" caption="not numbered: ignored"/>
        <menuitem01 id="55" caption="a leading zero: not item 1"/>
        <menuitem0 id="1" caption="A"/>
        <menuitem0 id="2" caption="the second of the name: ignored"/>
        <menuitem2 caption="Popup" Count="1"><menuitem0 id="9" caption="N"/></menuitem2>
    </menu></resource>)");
    // With Count='3' only menuitem0 to menuitem2 are read, and the first element of each name
    // wins. menuitem01 does not count as item 1. The missing menuitem1 becomes a separator, and
    // the popup's own Count numbers its children.
    const Bytes expected = Bytes()
                               .W(0).W(0)
                               .W(0).W(1).S(u"A")
                               .W(MENU_SEPARATOR).W(0).S(u"")
                               .W(MENU_POPUP | MENU_END).S(u"Popup")
                               .W(MENU_END).W(9).S(u"N");
    EXPECT_EQ(menu, expected.b);
}

TEST(LangMenu, MenusThatCannotBeBuilt) {
    const char* cases[] = {
        "<resource><menu id='128'/></resource>",
        "<resource><menu id='128'><caption>no items</caption></menu></resource>",
        "<resource CompactMode='1'><menu id='128' Count='0'><menuitem id='1'/></menu></resource>",
        "<resource CompactMode='1'><menu id='128' Count='-3'/></resource>",
        "<resource CompactMode='1'><menu id='128' Count='70000'/></resource>",
        // Two popups of 40,000 numbered separators each: too many in all.
        "<resource CompactMode='1'><menu id='128'><menuitem Count='40000'/><menuitem Count='40000'/></menu></resource>",
        "<resource><menu id='129'><menuitem/></menu></resource>",
    };
    // Each case yields nullopt: no items, a Count of 0, -3 or 70000, too many numbered items in
    // all, or a menu with id 129 when 128 is asked for.
    for (const char* xml : cases) EXPECT_FALSE(Menu(xml)) << xml;
}

TEST(LangDialog, ExtendedTemplateByteForByte) {
    // The header is version 1, 0xFFFF, help id, extended style and style. The style -2147483648 is
    // bit 31, and DS_SETFONT (0x40) is added to give 0x80000040. Position '0x10' reads as 16. The
    // font block is size 9, weight 0 and two zero bytes before the face name.
    const auto dlg = Dialog(R"(<resource CompactMode="1"><dialog id="145" style="-2147483648" styleex="8"
            position="0x10, 20,246,205" fontface="MS Shell Dlg" fontsize="9" caption="Quorvex\tSettings">
        <control id="1" class="BUTTON" caption="OK" position="1,2,3,4" style="1342242817"/>
        <control/>
        <control class="Static" caption="ignored" resource="65664" position="70000,-1,0,0"/>
    </dialog></resource>)",
                            145);
    // Each control starts on a four-byte boundary and holds help id, extended style, style, x, y,
    // cx, cy, a 32-bit id, class, title and a zero word. The empty control gets
    // kDefaultControlStyle, id 0xFFFFFFFF and class STATIC. The third control keeps its class as
    // written and keeps the low 16 bits of each coordinate, so 70000 gives 4464 and -1 gives
    // 0xFFFF. Its caption is replaced by the ordinal 0xFFFF, 128 taken from resource 65664.
    const Bytes expected = Bytes()
                               .W(1).W(0xFFFF)
                               .D(145)          // help id: the look-up attribute in compact mode
                               .D(8)            // extended style
                               .D(0x80000040)   // style with DS_SETFONT
                               .W(3)            // controls
                               .W(16).W(20).W(246).W(205)
                               .W(0).W(0).S(u"Quorvex\tSettings")
                               .W(9).W(0).B(0).B(0).S(u"MS Shell Dlg")
                               .Pad().D(0).D(0).D(0x50010001).W(1).W(2).W(3).W(4).D(1).S(u"BUTTON").S(u"OK").W(0)
                               .Pad().D(0).D(0).D(kDefaultControlStyle).W(0).W(0).W(0).W(0).D(0xFFFFFFFF)
                               .S(u"STATIC").S(u"").W(0)
                               .Pad().D(0).D(0).D(kDefaultControlStyle).W(4464).W(0xFFFF).W(0).W(0).D(0xFFFFFFFF)
                               .S(u"Static").W(0xFFFF).W(128).W(0);
    EXPECT_EQ(dlg, expected.b);
}

TEST(LangDialog, DefaultsElementPropertiesAndNumberedControls) {
    // A style written in hexadecimal reads as 0, leaving DS_SETFONT alone;
    // an attribute id is the look-up key, not the help id, outside compact mode.
    const auto dlg = Dialog(R"(<resource><dialog id="103"><style>0x80C80000</style>
            <position>10 ,20 ,100 ,50</position><Count>2</Count>
            <control1><class>EDIT</class><id>1017</id><caption>x</caption></control1>
            <control><class>ignored</class></control>
        </dialog></resource>)",
                            103);
    // Outside compact mode every value comes from a child element. ReadLangRect refuses the
    // position '10 ,20 ,100 ,50', so the rectangle stays 0,0,0,0. With no caption, font size or
    // face, the header gets an empty title, size 8 and the default face. Count 2 reads control0
    // and control1, so the absent control0 is filled with defaults and the unnumbered control is
    // skipped.
    const Bytes expected = Bytes()
                               .W(1).W(0xFFFF).D(0).D(0).D(DIALOG_SETFONT).W(2)
                               .W(0).W(0).W(0).W(0)
                               .W(0).W(0).S(u"")
                               .W(8).W(0).B(0).B(0).S(u"MS Sans Serif")
                               .Pad().D(0).D(0).D(kDefaultControlStyle).W(0).W(0).W(0).W(0).D(0xFFFFFFFF)
                               .S(u"STATIC").S(u"").W(0)
                               .Pad().D(0).D(0).D(kDefaultControlStyle).W(0).W(0).W(0).W(0).D(1017)
                               .S(u"EDIT").S(u"x").W(0);
    EXPECT_EQ(dlg, expected.b);
    // Only dialog 103 exists, so asking for 145 yields nullopt.
    EXPECT_FALSE(Dialog("<resource><dialog id='103'/></resource>", 145));
    // A Count of 65536 is refused; it is one more than the 16-bit control count word can hold.
    EXPECT_FALSE(Dialog("<resource CompactMode='1'><dialog id='103' Count='65536'/></resource>", 103));
}

}  // namespace
}  // namespace qv
