#include "app/SwitchApp.h"

#include "kit/ResourceManager.h"
#include "switcher/SwitchDlg.h"

// Language files are not read yet: every named file counts as one that
// failed to load, and the executable's own texts stay in force.
BOOL CSwitchApp::LoadLanguageFile(LPCWSTR name) {
    BOOL result = TRUE;
    if (name && *name) result = FALSE;
    kit::SetResources(std::make_unique<kit::ResourceManager>());
    m_strNewLangFile.clear();
    m_strLangFile = m_strNewLangFile;
    if (m_pMainDlg) m_pMainDlg->LoadTexts();
    return result;
}
