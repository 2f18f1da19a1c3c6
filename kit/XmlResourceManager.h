// The resource manager of a language file: strings, menus and dialog
// templates from the file, and whatever the file lacks from the executable.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/LangDocument.h"
#include "core/LangTable.h"
#include "kit/ResourceManager.h"

namespace kit {

class XmlResourceManager : public ResourceManager {
public:
    // Reads the file at once (COM must be initialised on this thread);
    // Loaded() tells whether it is a language file.
    explicit XmlResourceManager(const std::wstring& path);

    bool Loaded() const override { return m_doc.has_value(); }
    // The record of the file's LANGID.
    const qv::LanguageRecord& Language() const { return *m_language; }

    std::wstring LoadString(UINT id) override;
    HMENU LoadMenu(UINT id) override;
    const DLGTEMPLATE* LoadDialogTemplate(UINT id) override;

private:
    std::optional<qv::LangDocument> m_doc;
    const qv::LanguageRecord* m_language = &qv::FindLanguageRecord(1033);
    // Dialog templates built so far, each kept in DWORDs so that it is
    // aligned as the dialog manager needs.
    std::map<UINT, std::vector<DWORD>> m_templates;
};

}  // namespace kit
