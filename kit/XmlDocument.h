// XML files read through the system's XML parser (the MSXML DOMDocument, a
// COM object: COM must be initialised on the calling thread).
#pragma once

#include <optional>
#include <string>

#include "core/LangDom.h"

namespace kit {

// Whether the XML parser can be created on this thread.
bool XmlParserAvailable();

// The document element of the file with everything below it, whitespace as
// written; nothing when the path is no file, the parser cannot be created,
// the document is not well-formed or nests deeper than qv::kMaxDomDepth.
std::optional<qv::DomElement> ReadXmlFile(const std::wstring& path);

}  // namespace kit
