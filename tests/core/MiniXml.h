// A small XML reader for the tests and the fuzzer: UTF-8 text to the DOM
// that the language-file rules read. It checks what the system's parser
// checks for well-formedness in the documents the tests use (matching tags,
// one root, quoted attributes, unique attribute names, the predefined and
// numeric entities, comments, CDATA, processing instructions, a DOCTYPE
// without internal subset) and keeps whitespace as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/LangDom.h"

namespace testxml {

// Parse first decodes the whole input into m_s, then walks it with the cursor m_pos. Each helper
// advances m_pos only as far as it consumes, and any false or nullopt on the way makes Parse
// return nullopt.
class Reader {
public:
    // A fresh Reader for each call, so no position or text carries over between documents.
    static std::optional<qv::DomElement> Parse(std::string_view utf8) {
        Reader r;
        if (!r.Decode(utf8)) return std::nullopt;
        return r.Document();
    }

private:
    // Decoded text, with code points above 0xFFFF split into surrogate pairs where wchar_t is 16
    // bits.
    std::wstring m_s;
    // Index in m_s of the next unread character; it never passes m_s.size().
    size_t m_pos = 0;

    // UTF-8 to code points; line ends become \n as XML requires.
    bool Decode(std::string_view in) {
        size_t i = 0;
        if (in.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
        while (i < in.size()) {
            const uint8_t b = static_cast<uint8_t>(in[i]);
            uint32_t cp;
            int extra;
            if (b < 0x80) {
                cp = b;
                extra = 0;
            } else if ((b & 0xE0) == 0xC0) {
                cp = b & 0x1F;
                extra = 1;
            } else if ((b & 0xF0) == 0xE0) {
                cp = b & 0x0F;
                extra = 2;
            } else if ((b & 0xF8) == 0xF0) {
                cp = b & 0x07;
                extra = 3;
            } else
                return false;
            // All continuation bytes must lie inside the input, so a sequence cut short at the end
            // fails.
            if (i + extra >= in.size()) return false;
            for (int k = 1; k <= extra; ++k) {
                const uint8_t c = static_cast<uint8_t>(in[i + k]);
                if ((c & 0xC0) != 0x80) return false;
                // Each continuation byte adds six bits, so the bytes C3 A9 give (0x03 << 6) | 0x29
                // = 0xE9.
                cp = (cp << 6) | (c & 0x3F);
            }
            static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
            // kMin rejects overlong forms, such as two bytes used for a value under 0x80. Values
            // past 0x10FFFF and surrogate code points fail as well.
            if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            i += 1 + extra;
            // A CR alone or followed by an LF becomes one LF. i has already moved past the CR, so
            // the LF is consumed here and not seen again.
            if (cp == '\r') {
                if (i < in.size() && in[i] == '\n') ++i;
                cp = '\n';
            }
            // Control characters other than tab, LF and CR fail, as do 0xFFFE and 0xFFFF.
            if (!IsChar(cp)) return false;
            // With a 16-bit wchar_t, 0x1F600 becomes 0xD83D then 0xDE00: (0xF600 >> 10) = 0x3D and
            // (0xF600 & 0x3FF) = 0x200.
            if (cp > 0xFFFF && sizeof(wchar_t) == 2) {
                m_s += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
                m_s += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                m_s += static_cast<wchar_t>(cp);
            }
        }
        return true;
    }

    static bool IsChar(uint32_t cp) {
        return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
    }
    static bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }
    static bool IsNameStart(wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c >= 0xC0;
    }
    static bool IsNameChar(wchar_t c) {
        return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
    }

    // compare takes at most the characters left, so a literal longer than the remaining text does
    // not match.
    bool At(std::wstring_view lit) const { return m_s.compare(m_pos, lit.size(), lit) == 0; }
    bool Eat(std::wstring_view lit) {
        if (!At(lit)) return false;
        m_pos += lit.size();
        return true;
    }
    void SkipSpace() {
        while (m_pos < m_s.size() && IsSpace(m_s[m_pos])) ++m_pos;
    }
    // On success m_pos lands just after the first occurrence of end; otherwise m_pos stays
    // unchanged and false is returned.
    bool SkipPast(std::wstring_view end) {
        const size_t at = m_s.find(end, m_pos);
        if (at == std::wstring::npos) return false;
        m_pos = at + end.size();
        return true;
    }

    // Takes the longest run of name characters at m_pos. It returns nullopt with m_pos unchanged
    // when the first character cannot start a name.
    std::optional<std::wstring> Name() {
        if (m_pos >= m_s.size() || !IsNameStart(m_s[m_pos])) return std::nullopt;
        const size_t start = m_pos;
        while (m_pos < m_s.size() && IsNameChar(m_s[m_pos])) ++m_pos;
        return m_s.substr(start, m_pos - start);
    }

    // Comments, processing instructions and blanks between the markup.
    bool SkipMisc() {
        for (;;) {
            SkipSpace();
            if (Eat(L"<!--")) {
                if (!SkipPast(L"-->")) return false;
            } else if (At(L"<?")) {
                m_pos += 2;
                // A processing instruction needs a target name right after '<?'; the rest up to
                // '?>' is not checked.
                if (!Name() || !SkipPast(L"?>")) return false;
            } else {
                return true;
            }
        }
    }

    std::optional<qv::DomElement> Document() {
        // The declaration is skipped to its '?>' without its content being checked.
        if (At(L"<?xml") && !SkipPast(L"?>")) return std::nullopt;
        if (!SkipMisc()) return std::nullopt;
        if (Eat(L"<!DOCTYPE")) {
            const size_t end = m_s.find(L'>', m_pos);
            // The DOCTYPE ends at the first '>', and a '[' before it, which opens an internal
            // subset, makes the document fail.
            if (end == std::wstring::npos || m_s.substr(m_pos, end - m_pos).find(L'[') != std::wstring::npos)
                return std::nullopt;
            m_pos = end + 1;
            if (!SkipMisc()) return std::nullopt;
        }
        qv::DomElement root;
        // The root is parsed at depth 1. After it only comments, processing instructions and
        // blanks may remain, up to the very end of the text.
        if (!Eat(L"<") || !Element(root, 1)) return std::nullopt;
        if (!SkipMisc() || m_pos != m_s.size()) return std::nullopt;
        return root;
    }

    // An entity or character reference after its '&'.
    bool Reference(std::wstring& out) {
        const size_t semi = m_s.find(L';', m_pos);
        // A reference whose name or number runs longer than 12 characters before its ';' is
        // refused.
        if (semi == std::wstring::npos || semi - m_pos > 12) return false;
        const std::wstring ref = m_s.substr(m_pos, semi - m_pos);
        m_pos = semi + 1;
        if (ref == L"lt")
            out += L'<';
        else if (ref == L"gt")
            out += L'>';
        else if (ref == L"amp")
            out += L'&';
        else if (ref == L"quot")
            out += L'"';
        else if (ref == L"apos")
            out += L'\'';
        else if (ref.size() > 1 && ref[0] == L'#') {
            // Only a lowercase x marks hexadecimal, so '&#X41;' fails on the X, which is not a
            // decimal digit.
            const bool hex = ref[1] == L'x';
            const std::wstring digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            uint32_t cp = 0;
            for (wchar_t c : digits) {
                int d;
                if (c >= L'0' && c <= L'9')
                    d = c - L'0';
                else if (hex && c >= L'a' && c <= L'f')
                    d = c - L'a' + 10;
                else if (hex && c >= L'A' && c <= L'F')
                    d = c - L'A' + 10;
                else
                    return false;
                cp = cp * (hex ? 16 : 10) + d;
                // Checking after each digit fails as soon as the value passes 0x10FFFF, so cp
                // cannot overflow however many digits follow.
                if (cp > 0x10FFFF) return false;
            }
            if (!IsChar(cp) || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            if (cp > 0xFFFF && sizeof(wchar_t) == 2) {
                out += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
                out += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                out += static_cast<wchar_t>(cp);
            }
        } else {
            return false;
        }
        return true;
    }

    // After '<': the name, attributes and content up to the matching end tag.
    bool Element(qv::DomElement& e, size_t depth) {
        // Each level of children adds one to depth, so nesting deeper than kMaxDomDepth fails and
        // the recursion stays bounded.
        if (depth > qv::kMaxDomDepth) return false;
        std::optional<std::wstring> name = Name();
        if (!name) return false;
        e.name = *name;
        for (;;) {
            const size_t before = m_pos;
            SkipSpace();
            if (Eat(L"/>")) return true;
            if (Eat(L">")) break;
            // Nothing was skipped and no tag end follows, so an attribute would touch the name or
            // the previous value; the element is refused.
            if (m_pos == before) return false;
            std::optional<std::wstring> attr = Name();
            // An attribute name that e.Attribute already finds on this element makes the element
            // fail.
            if (!attr || e.Attribute(*attr)) return false;
            SkipSpace();
            if (!Eat(L"=")) return false;
            SkipSpace();
            if (m_pos >= m_s.size() || (m_s[m_pos] != L'"' && m_s[m_pos] != L'\'')) return false;
            const wchar_t quote = m_s[m_pos++];
            std::wstring value;
            for (;;) {
                // A raw '<' or the end of the input inside a value fails.
                if (m_pos >= m_s.size() || m_s[m_pos] == L'<') return false;
                const wchar_t c = m_s[m_pos++];
                if (c == quote) break;
                if (c == L'&') {
                    if (!Reference(value)) return false;
                } else {
                    // Tab, CR and LF in a value become spaces. References are expanded separately,
                    // so '&#10;' keeps its newline.
                    value += IsSpace(c) ? L' ' : c;
                }
            }
            e.attributes.emplace_back(*attr, value);
        }
        std::wstring text;
        for (;;) {
            if (m_pos >= m_s.size()) return false;
            if (At(L"<")) {
                // Text gathered so far goes to AppendText before any markup, so a comment or child
                // element splits the content into separate calls.
                e.AppendText(text);
                text.clear();
                if (Eat(L"</")) {
                    std::optional<std::wstring> end = Name();
                    SkipSpace();
                    // The end tag must carry the same name, with blanks allowed only before its
                    // '>'.
                    return end && *end == e.name && Eat(L">");
                }
                if (Eat(L"<!--")) {
                    if (!SkipPast(L"-->")) return false;
                } else if (Eat(L"<![CDATA[")) {
                    const size_t end = m_s.find(L"]]>", m_pos);
                    if (end == std::wstring::npos) return false;
                    // CDATA content goes to AppendText as written, with no reference expansion.
                    e.AppendText(std::wstring_view(m_s).substr(m_pos, end - m_pos));
                    m_pos = end + 3;
                } else if (Eat(L"<?")) {
                    if (!Name() || !SkipPast(L"?>")) return false;
                } else {
                    // Any other '<' opens a child, which is appended first so that Element fills
                    // it in place.
                    ++m_pos;
                    e.children.emplace_back();
                    if (!Element(e.children.back(), depth + 1)) return false;
                }
            } else if (m_s[m_pos] == L'&') {
                ++m_pos;
                if (!Reference(text)) return false;
            } else {
                text += m_s[m_pos++];
            }
        }
    }
};

}  // namespace testxml
