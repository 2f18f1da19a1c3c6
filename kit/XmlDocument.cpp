#include "kit/XmlDocument.h"

#include <windows.h>
// After windows.h.
#include <msxml2.h>
#include <shlwapi.h>

#include "kit/ComPtr.h"

namespace kit {
namespace {

// The version-independent DOMDocument. MinGW's msxml2.h maps its name to a
// GUID the import libraries lack, so it is spelt out here.
constexpr CLSID kClsidDomDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

class Bstr {
public:
    Bstr() = default;
    ~Bstr() { ::SysFreeString(m_s); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return m_s; }
    BSTR* put() {
        ::SysFreeString(m_s);
        m_s = nullptr;
        return &m_s;
    }
    std::wstring str() const { return m_s ? std::wstring(m_s, ::SysStringLen(m_s)) : std::wstring(); }

private:
    BSTR m_s = nullptr;
};

class Variant {
public:
    Variant() { ::VariantInit(&m_v); }
    ~Variant() { ::VariantClear(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* put() {
        ::VariantClear(&m_v);
        return &m_v;
    }
    const VARIANT& get() const { return m_v; }
    std::wstring str() const {
        return m_v.vt == VT_BSTR && m_v.bstrVal ? std::wstring(m_v.bstrVal, ::SysStringLen(m_v.bstrVal))
                                                : std::wstring();
    }

private:
    VARIANT m_v;
};

ComPtr<IXMLDOMDocument> CreateDocument() {
    ComPtr<IXMLDOMDocument> doc;
    if (FAILED(
            ::CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, doc.put_void())))
        doc.reset();
    return doc;
}

std::wstring NodeValue(IXMLDOMNode* node) {
    Variant value;
    if (FAILED(node->get_nodeValue(value.put()))) return std::wstring();
    return value.str();
}

bool ConvertElement(IXMLDOMNode* node, qv::DomElement& out, size_t depth);

// The children of `parent` into `out`: elements, and the text of text and
// CDATA nodes. An entity reference stands for its own children; comments
// and processing instructions carry nothing.
bool ConvertContent(IXMLDOMNode* parent, qv::DomElement& out, size_t depth) {
    ComPtr<IXMLDOMNode> child;
    if (FAILED(parent->get_firstChild(child.put()))) return true;
    while (child) {
        DOMNodeType type = NODE_INVALID;
        child->get_nodeType(&type);
        if (type == NODE_ELEMENT) {
            if (!ConvertElement(child.get(), out.AppendChild(std::wstring()), depth + 1)) return false;
        } else if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
            out.AppendText(NodeValue(child.get()));
        } else if (type == NODE_ENTITY_REFERENCE) {
            if (depth + 1 > qv::kMaxDomDepth || !ConvertContent(child.get(), out, depth + 1)) return false;
        }
        ComPtr<IXMLDOMNode> next;
        if (FAILED(child->get_nextSibling(next.put()))) next.reset();
        child = std::move(next);
    }
    return true;
}

bool ConvertElement(IXMLDOMNode* node, qv::DomElement& out, size_t depth) {
    if (depth > qv::kMaxDomDepth) return false;
    Bstr name;
    if (FAILED(node->get_nodeName(name.put()))) return false;
    out.name = name.str();

    ComPtr<IXMLDOMNamedNodeMap> attributes;
    long count = 0;
    if (SUCCEEDED(node->get_attributes(attributes.put())) && attributes && SUCCEEDED(attributes->get_length(&count))) {
        for (long i = 0; i < count; ++i) {
            ComPtr<IXMLDOMNode> attr;
            Bstr attrName;
            if (FAILED(attributes->get_item(i, attr.put())) || !attr || FAILED(attr->get_nodeName(attrName.put())))
                continue;
            out.attributes.emplace_back(attrName.str(), NodeValue(attr.get()));
        }
    }
    return ConvertContent(node, out, depth);
}

}  // namespace

bool XmlParserAvailable() {
    return static_cast<bool>(CreateDocument());
}

std::optional<qv::DomElement> ReadXmlFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;

    ComPtr<IXMLDOMDocument> doc = CreateDocument();
    if (!doc) return std::nullopt;
    doc->put_async(VARIANT_FALSE);
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    // A language file is read as it stands: no DTD validation, nothing
    // fetched from elsewhere.
    doc->put_validateOnParse(VARIANT_FALSE);
    doc->put_resolveExternals(VARIANT_FALSE);

    // The parser takes a path as an address, where '#' or "%20" would
    // change the name; a stream of the file is read as it is.
    ComPtr<IStream> stream;
    if (FAILED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, FILE_ATTRIBUTE_NORMAL, FALSE,
                                        nullptr, stream.put())))
        return std::nullopt;
    VARIANT source;
    ::VariantInit(&source);
    source.vt = VT_UNKNOWN;
    source.punkVal = stream.get();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(doc->load(source, &loaded)) || loaded != VARIANT_TRUE) return std::nullopt;

    ComPtr<IXMLDOMElement> root;
    if (FAILED(doc->get_documentElement(root.put())) || !root) return std::nullopt;
    qv::DomElement element;
    if (!ConvertElement(root.get(), element, 1)) return std::nullopt;
    return element;
}

}  // namespace kit
