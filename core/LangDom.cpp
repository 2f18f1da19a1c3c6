/*
 * Stores a parsed element as its name, attributes, child elements and text runs. Each run is
 * tagged with how many children came before it, so Text can rebuild the mixed content in order.
 */
#include "core/LangDom.h"

namespace qv {
namespace {

void AppendTextOf(const DomElement& e, std::wstring& out) {
    size_t piece = 0;
    // The loop runs to children.size() inclusive so that text after the last child is taken. For
    // a<b>x</b>c, the runs (0,a) and (1,c) with child b give axc.
    for (size_t child = 0; child <= e.children.size(); ++child) {
        for (; piece < e.texts.size() && e.texts[piece].first == child; ++piece) out += e.texts[piece].second;
        if (child < e.children.size()) AppendTextOf(e.children[child], out);
    }
}

}  // namespace

const std::wstring* DomElement::Attribute(std::wstring_view attr) const {
    for (const auto& a : attributes)
        if (a.first == attr) return &a.second;
    return nullptr;
}

const DomElement* DomElement::FirstChild(std::wstring_view child) const {
    for (const DomElement& c : children)
        if (c.name == child) return &c;
    return nullptr;
}

std::wstring DomElement::Text() const {
    std::wstring out;
    AppendTextOf(*this, out);
    return out;
}

void DomElement::AppendText(std::wstring_view text) {
    if (text.empty()) return;
    // Text arriving with no child in between is joined onto the last run.
    if (!texts.empty() && texts.back().first == children.size()) {
        texts.back().second += text;
    } else {
        texts.emplace_back(children.size(), std::wstring(text));
    }
}

DomElement& DomElement::AppendChild(std::wstring childName) {
    children.emplace_back();
    children.back().name = std::move(childName);
    return children.back();
}

}  // namespace qv
