/*
 * Answers strings, menus and dialog templates from the parsed language document first, and from
 * the base ResourceManager for any id the document lacks or cannot build. Built dialog templates
 * are cached by id, so each returned pointer stays valid for the manager's life and later requests
 * reuse it.
 */
#include "kit/XmlResourceManager.h"

#include <cstring>

#include "kit/XmlDocument.h"

namespace kit {

XmlResourceManager::XmlResourceManager(const std::wstring& path) {
    // A file that does not parse, or a root FromRoot rejects, leaves m_doc empty and m_language on
    // its default record.
    if (std::optional<qv::DomElement> root = ReadXmlFile(path)) m_doc = qv::LangDocument::FromRoot(std::move(*root));
    if (m_doc) m_language = &qv::FindLanguageRecord(m_doc->LangId());
}

std::wstring XmlResourceManager::LoadString(UINT id) {
    if (m_doc) {
        if (std::optional<std::wstring> text = m_doc->String(id)) return *text;
    }
    return ResourceManager::LoadString(id);
}

HMENU XmlResourceManager::LoadMenu(UINT id) {
    if (m_doc) {
        if (std::optional<std::vector<uint8_t>> tmpl = m_doc->MenuTemplate(id)) {
            // A template LoadMenuIndirectW rejects falls through to the executable's menu.
            if (HMENU menu = ::LoadMenuIndirectW(tmpl->data())) return menu;
        }
    }
    return ResourceManager::LoadMenu(id);
}

const DLGTEMPLATE* XmlResourceManager::LoadDialogTemplate(UINT id) {
    if (auto it = m_templates.find(id); it != m_templates.end())
        return reinterpret_cast<const DLGTEMPLATE*>(it->second.data());
    if (m_doc) {
        if (std::optional<std::vector<uint8_t>> bytes = m_doc->DialogTemplate(id)) {
            std::vector<DWORD>& stored = m_templates[id];
            // Rounds up to whole DWORDs: a 13-byte template takes 4 DWORDs, 16 bytes, and resize
            // leaves the last three bytes zero.
            stored.resize((bytes->size() + sizeof(DWORD) - 1) / sizeof(DWORD));
            std::memcpy(stored.data(), bytes->data(), bytes->size());
            return reinterpret_cast<const DLGTEMPLATE*>(stored.data());
        }
    }
    return ResourceManager::LoadDialogTemplate(id);
}

}  // namespace kit
