/*
 * Serializes a language file's menu or dialog element into the byte layout of a Windows menu
 * template or an extended dialog template. Both builders read values through LangProperties
 * (Items, Text, Integer, Rect) and emit them through ByteWriter, which appends little-endian words
 * and NUL-terminated UTF-16 text to one growing buffer that Take hands back. Menus are written
 * depth first by MenuBuilder, whose item counter spans every level, so kMaxLangItems bounds the
 * whole tree. A dialog is a header followed by one record per control.
 */
#include "core/LangTemplates.h"

#include <string_view>

namespace qv {
namespace {

// Little-endian fields and UTF-16 texts.
class ByteWriter {
public:
    // Only the low 16 bits of v are written: 0x12345 gives the bytes 45 23.
    void Word(uint32_t v) {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Dword(uint32_t v) {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    void Byte(uint8_t v) { m_bytes.push_back(v); }
    // The text up to its first NUL, then a NUL: a NUL inside would end the
    // text early and shift every field after it.
    void Text(std::wstring_view text) {
        for (wchar_t c : text) {
            const uint32_t cp = static_cast<uint32_t>(c);
            if (cp == 0) break;
            // A supplementary code point becomes a surrogate pair: for U+1F600, cp - 0x10000 is
            // 0xF600, giving 0xD83D and then 0xDE00.
            if (cp > 0xFFFF) {  // a code point beyond the BMP (32-bit wchar_t)
                Word(0xD800 + ((cp - 0x10000) >> 10));
                Word(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                Word(cp);
            }
        }
        Word(0);
    }
    // Padding is counted from the start of this buffer, not from any address.
    void Align4() {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

class MenuBuilder {
public:
    explicit MenuBuilder(const LangProperties& props) : m_props(props) {}

    // Writes the items of one level in order. Each popup's whole subtree is written right after
    // its caption, before the next sibling. Returns false once the total count passes
    // kMaxLangItems or Items fails for any item, leaving the partial output unused.
    bool Level(const std::vector<const DomElement*>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            // m_count is shared across the recursion: three popups with four items each count as
            // 15 items.
            if (++m_count > kMaxLangItems) return false;
            const DomElement* item = items[i];
            const std::optional<std::vector<const DomElement*>> children = m_props.Items(item, L"menuitem");
            if (!children) return false;
            // Only the last item of each level carries MENU_END, and on a nested level it ends
            // only that level.
            const uint16_t end = i + 1 == items.size() ? MENU_END : 0;
            if (!children->empty()) {
                m_out.Word(MENU_POPUP | end);
                m_out.Text(m_props.Text(item, L"caption", L""));
                if (!Level(*children)) return false;
                continue;
            }
            // Any id whose low 16 bits are 0 makes a separator, for example 65536 as well as a
            // missing id.
            const uint16_t id = static_cast<uint16_t>(m_props.Integer(item, L"id", 0));
            if (id == 0) {
                m_out.Word(MENU_SEPARATOR | end);
                m_out.Word(0);
                m_out.Text(L"");
            } else {
                m_out.Word(end);
                m_out.Word(id);
                m_out.Text(m_props.Text(item, L"caption", L""));
            }
        }
        return true;
    }

    ByteWriter& Out() { return m_out; }

private:
    const LangProperties& m_props;
    ByteWriter m_out;
    int32_t m_count = 0;
};

// Each coordinate is cut to 16 bits: -1 becomes 0xFFFF and 70000 becomes 4464.
void WriteRect(ByteWriter& out, const LangRect& r) {
    for (int32_t v : {r.x, r.y, r.cx, r.cy}) out.Word(static_cast<uint32_t>(v) & 0xFFFF);
}

}  // namespace

std::optional<std::vector<uint8_t>> BuildMenuTemplate(const DomElement& menu, const LangProperties& props) {
    const std::optional<std::vector<const DomElement*>> items = props.Items(&menu, L"menuitem");
    // A menu without items gives nothing, since no item would be there to carry MENU_END.
    if (!items || items->empty()) return std::nullopt;
    MenuBuilder builder(props);
    builder.Out().Word(0);  // version
    builder.Out().Word(0);  // offset of the items after the header
    if (!builder.Level(*items)) return std::nullopt;
    return builder.Out().Take();
}

std::optional<std::vector<uint8_t>> BuildDialogTemplate(const DomElement& dialog, const LangProperties& props) {
    const std::optional<std::vector<const DomElement*>> controls = props.Items(&dialog, L"control");
    // The limit is checked before writing anything, because the control count goes into a single
    // 16-bit word.
    if (!controls || controls->size() > static_cast<size_t>(kMaxLangItems)) return std::nullopt;

    ByteWriter out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // signature of the extended form
    out.Dword(static_cast<uint32_t>(props.Integer(&dialog, L"id", 0)));
    out.Dword(static_cast<uint32_t>(props.Integer(&dialog, L"styleex", 0)));
    // DIALOG_SETFONT is always set, because the font size, weight, italic, character set and face
    // fields below are always written, and the system reads them only with this bit.
    out.Dword(static_cast<uint32_t>(props.Integer(&dialog, L"style", 0)) | DIALOG_SETFONT);
    // This count must equal the number of control records that the loop below appends.
    out.Word(static_cast<uint32_t>(controls->size()));
    WriteRect(out, props.Rect(&dialog, L"position"));
    out.Word(0);  // no menu
    out.Word(0);  // the default dialog class
    out.Text(props.Text(&dialog, L"caption", L""));
    out.Word(static_cast<uint32_t>(props.Integer(&dialog, L"fontsize", kDefaultFontSize)) & 0xFFFF);
    out.Word(0);  // weight
    out.Byte(0);  // italic
    out.Byte(0);  // character set
    out.Text(props.Text(&dialog, L"fontface", kDefaultFontFace));

    for (const DomElement* control : *controls) {
        // The header's texts have variable length, so each control record must be padded onto a
        // 4-byte boundary here.
        out.Align4();
        out.Dword(0);  // help id
        out.Dword(static_cast<uint32_t>(props.Integer(control, L"styleex", 0)));
        out.Dword(static_cast<uint32_t>(
            props.Integer(control, L"style", static_cast<int32_t>(kDefaultControlStyle))));
        WriteRect(out, props.Rect(control, L"position"));
        // A missing id gives -1, written as 0xFFFFFFFF.
        out.Dword(static_cast<uint32_t>(props.Integer(control, L"id", -1)));
        out.Text(props.Text(control, L"class", kDefaultControlClass));
        // A nonzero resource writes the 0xFFFF ordinal form instead of a caption. A value such as
        // 65536 still takes this branch and writes ordinal 0.
        if (const int32_t resource = props.Integer(control, L"resource", 0)) {
            out.Word(0xFFFF);
            out.Word(static_cast<uint32_t>(resource) & 0xFFFF);
        } else {
            out.Text(props.Text(control, L"caption", L""));
        }
        out.Word(0);  // no creation data
    }
    return out.Take();
}

}  // namespace qv
