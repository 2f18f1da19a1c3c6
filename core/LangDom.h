// A parsed XML document as the language-file rules read it: elements with
// their names, attributes, child elements and character data. The program
// fills it from the system's XML parser; tests and the fuzzer fill it from a
// small reader of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// Elements nest at most this deep. The platform's parser refuses deeper
// documents, and every reader here does the same, so the recursive rules
// never run out of stack on a hostile file.
constexpr size_t kMaxDomDepth = 256;

struct DomElement {
    std::wstring name;
    // In document order; names are unique within an element.
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    // Child elements in document order.
    std::vector<DomElement> children;
    // Character data directly inside this element (text and CDATA), each
    // piece with the number of child elements that come before it.
    std::vector<std::pair<size_t, std::wstring>> texts;

    // The value of the attribute with exactly this name, or null.
    const std::wstring* Attribute(std::wstring_view attr) const;
    // The first child element with exactly this name, or null.
    const DomElement* FirstChild(std::wstring_view child) const;
    // The character data of this element and all its descendants, in
    // document order, exactly as written.
    std::wstring Text() const;

    // Builders for readers: text after the last child so far (joined with
    // the piece before it when no child came between), and a new child.
    void AppendText(std::wstring_view text);
    DomElement& AppendChild(std::wstring childName);
};

}  // namespace qv
