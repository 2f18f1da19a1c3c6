// Language files from arbitrary bytes: read as XML, then every rule the
// resource manager applies to a file (strings, menus, dialogs, the language
// record) runs over the document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LangDocument.h"
#include "core/LangTable.h"
#include "core/LangValues.h"
#include "tests/core/MiniXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The value rules see the raw bytes too, as text.
    const std::wstring wide(bytes.begin(), bytes.end());
    qv::ReadLangInteger(wide);
    qv::ReadLangRect(wide);
    qv::ResolveLangEscapes(wide);

    std::optional<qv::DomElement> root = testxml::Reader::Parse(bytes);
    if (!root) return 0;
    std::optional<qv::LangDocument> doc = qv::LangDocument::FromRoot(std::move(*root));
    if (!doc) return 0;
    qv::FindLanguageRecord(doc->LangId());
    // The ids the program asks for, and a few that fuzzed files may use.
    for (uint32_t id : {0u, 1u, 103u, 128u, 145u, 1002u, 34201u, 4294967295u}) {
        doc->String(id);
        doc->MenuTemplate(id);
        doc->DialogTemplate(id);
    }
    return 0;
}
