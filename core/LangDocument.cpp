/*
 * Reads a parsed language file. FromRoot checks the root and fixes the compact mode, and one
 * LangProperties carries that mode into every property read. Find locates strings, menus and
 * dialogs by id before String or the template builders use them. Items turns an element's children
 * into an ordered list, taken by name or by numbered name under a Count.
 */
#include "core/LangDocument.h"

#include "core/FormatCheck.h"
#include "core/LangTemplates.h"

namespace qv {
namespace {

// i when `name` is `kind` followed by the decimal digits of i as written
// plainly (no sign, no leading zero), else nothing.
std::optional<int32_t> NumberedIndex(std::wstring_view name, std::wstring_view kind) {
    // The kind alone, with no digits after it, is not an index.
    if (name.size() <= kind.size() || name.substr(0, kind.size()) != kind) return std::nullopt;
    const std::wstring_view digits = name.substr(kind.size());
    if (digits.size() > 1 && digits[0] == L'0') return std::nullopt;
    // Five digits at most also keep index * 10 from overflowing: the largest accepted value is
    // 99999.
    if (digits.size() > 5) return std::nullopt;  // beyond kMaxLangItems
    int32_t index = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        index = index * 10 + (c - L'0');
    }
    return index;
}

}  // namespace

std::optional<std::wstring> LangProperties::Raw(const DomElement* e, std::wstring_view name) const {
    if (!e) return std::nullopt;
    if (m_compact) {
        if (const std::wstring* value = e->Attribute(name)) return *value;
        return std::nullopt;
    }
    // The text of the whole first child, with the text of nested elements included.
    if (const DomElement* child = e->FirstChild(name)) return child->Text();
    return std::nullopt;
}

int32_t LangProperties::Integer(const DomElement* e, std::wstring_view name, int32_t fallback) const {
    const std::optional<std::wstring> raw = Raw(e, name);
    return raw ? ReadLangInteger(*raw) : fallback;
}

std::wstring LangProperties::Text(const DomElement* e, std::wstring_view name, std::wstring_view fallback) const {
    const std::optional<std::wstring> raw = Raw(e, name);
    return raw ? ResolveLangEscapes(*raw) : std::wstring(fallback);
}

LangRect LangProperties::Rect(const DomElement* e, std::wstring_view name) const {
    const std::optional<std::wstring> raw = Raw(e, name);
    return raw ? ReadLangRect(*raw).value_or(LangRect{}) : LangRect{};
}

std::optional<std::vector<const DomElement*>> LangProperties::Items(const DomElement* e, std::wstring_view kind) const {
    std::vector<const DomElement*> items;
    if (!e) return items;
    // A Count that is present switches to numbered children, even when its value reads as 0.
    if (Raw(e, L"Count")) {
        const int32_t count = Integer(e, L"Count", 0);
        if (count > kMaxLangItems) return std::nullopt;
        if (count <= 0) return items;
        // One pass over the children: the first one named kind<i> is item i.
        items.assign(static_cast<size_t>(count), nullptr);
        for (const DomElement& child : e->children) {
            // Indices at or above count are ignored. For Count 2, control0 and control1 fill the
            // two slots and control2 is dropped.
            if (const std::optional<int32_t> index = NumberedIndex(child.name, kind); index && *index < count) {
                // Among duplicates, the first child with that number wins.
                if (!items[*index]) items[*index] = &child;
            }
        }
        return items;
    }
    // Without Count, every child named exactly kind is taken, in document order.
    for (const DomElement& child : e->children)
        if (child.name == kind) items.push_back(&child);
    return items;
}

LangDocument::LangDocument(DomElement root, bool compact)
    : m_root(std::move(root)), m_compact(compact), m_props(compact) {}

std::optional<LangDocument> LangDocument::FromRoot(DomElement root) {
    if (root.name != L"resource") return std::nullopt;
    // Always an attribute, whatever it says itself.
    const std::wstring* compact = root.Attribute(L"CompactMode");
    // A missing attribute means non-compact mode.
    const bool isCompact = compact && ReadLangInteger(*compact) != 0;
    return LangDocument(std::move(root), isCompact);
}

int32_t LangDocument::LangId() const {
    return m_props.Integer(&m_root, L"LANGID", 1033);
}

const DomElement* LangDocument::Find(std::wstring_view kind, uint32_t id) const {
    // Ids are compared as text, so an id attribute of 012 or " 12" never matches 12.
    const std::wstring digits = std::to_wstring(id);
    for (const DomElement& child : m_root.children) {
        if (child.name != kind) continue;
        const std::wstring* attr = child.Attribute(L"id");
        if (attr && *attr == digits) return &child;
    }
    return nullptr;
}

std::optional<std::wstring> LangDocument::String(uint32_t id) const {
    const DomElement* e = Find(L"string", id);
    if (!e) return std::nullopt;
    // A string element without a value gives an empty text, not nothing.
    std::wstring text = m_props.Text(e, L"value", L"");
    // The text is dropped unless IsIntegerFormat accepts it for kNewVersionFormatArgs integers, so
    // a bad translation returns nothing, as if the file lacked the string.
    if (id == IDS_NEW_VERSION && !IsIntegerFormat(text, kNewVersionFormatArgs)) return std::nullopt;
    return text;
}

std::optional<std::vector<uint8_t>> LangDocument::MenuTemplate(uint32_t id) const {
    const DomElement* e = Find(L"menu", id);
    if (!e) return std::nullopt;
    // m_props passes the document's mode on, so menu and dialog items are read the same way as the
    // root.
    return BuildMenuTemplate(*e, m_props);
}

std::optional<std::vector<uint8_t>> LangDocument::DialogTemplate(uint32_t id) const {
    const DomElement* e = Find(L"dialog", id);
    if (!e) return std::nullopt;
    return BuildDialogTemplate(*e, m_props);
}

}  // namespace qv
