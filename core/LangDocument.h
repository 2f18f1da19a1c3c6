// A language file as the resource manager reads it: the root `resource`,
// where properties stand (CompactMode), the look-up of strings, menus and
// dialogs by id, and the texts and templates built from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LangDom.h"
#include "core/LangValues.h"
#include "res/resource.h"

namespace qv {

// String IDS_NEW_VERSION is formatted with three integers (major, minor
// and build of a new version).
constexpr int kNewVersionFormatArgs = 3;

// More numbered children or template items than this cannot be built: a
// dialog counts its controls in 16 bits, and a menu of more items than that
// is no menu anyone could use.
constexpr int32_t kMaxLangItems = 65535;

// Reads the properties of elements: attributes in compact mode, else the
// text of the first child element of that name. `e` may be null, for a
// numbered child that is missing: every property then takes its default.
class LangProperties {
public:
    explicit LangProperties(bool compact) : m_compact(compact) {}

    std::optional<std::wstring> Raw(const DomElement* e, std::wstring_view name) const;
    int32_t Integer(const DomElement* e, std::wstring_view name, int32_t fallback) const;
    // Escapes resolved.
    std::wstring Text(const DomElement* e, std::wstring_view name, std::wstring_view fallback) const;
    // 0, 0, 0, 0 when missing or unreadable.
    LangRect Rect(const DomElement* e, std::wstring_view name) const;
    // The child items of kind `kind` ("menuitem", "control"): the children
    // of that name, or, when the element has the property Count, that many
    // children named kind0, kind1, ... (null for each one missing). Nothing
    // when Count is above kMaxLangItems.
    std::optional<std::vector<const DomElement*>> Items(const DomElement* e, std::wstring_view kind) const;

private:
    bool m_compact;
};

class LangDocument {
public:
    // The document, or nothing when its element is not named `resource`.
    static std::optional<LangDocument> FromRoot(DomElement root);

    bool CompactMode() const { return m_compact; }
    // The root property LANGID (default 1033).
    int32_t LangId() const;

    // The first direct child of the root named `kind` whose attribute id is
    // exactly the decimal digits of `id` (no sign, blanks or leading zeros).
    const DomElement* Find(std::wstring_view kind, uint32_t id) const;

    // The text of string `id`; nothing when the file lacks it, or when the
    // text cannot be used safely for what the program does with it.
    std::optional<std::wstring> String(uint32_t id) const;
    // A standard menu template for menu `id`; nothing when the file lacks
    // the menu or the menu has no items.
    std::optional<std::vector<uint8_t>> MenuTemplate(uint32_t id) const;
    // An extended dialog template for dialog `id`; nothing when the file
    // lacks it.
    std::optional<std::vector<uint8_t>> DialogTemplate(uint32_t id) const;

private:
    LangDocument(DomElement root, bool compact);

    DomElement m_root;
    bool m_compact;
    LangProperties m_props;
};

}  // namespace qv
