// The active language: which resource manager answers, and the two
// language names that follow it.
#include "app/SwitchApp.h"

#include "kit/MessageBox.h"
#include "kit/ModulePath.h"
#include "kit/ResourceManager.h"
#include "kit/XmlDocument.h"
#include "kit/XmlResourceManager.h"
#include "res/resource.h"
#include "switcher/SwitchDlg.h"

BOOL CSwitchApp::LoadLanguageFile(LPCWSTR name) {
    // A copy: callers pass m_strNewLangFile itself.
    const std::wstring requested = name ? name : L"";
    BOOL result = TRUE;
    bool installed = false;
    if (!requested.empty() && kit::XmlParserAvailable()) {
        const std::wstring path = GetModuleDirectory() + L"lang\\" + requested + L".xml";
        installed = kit::SetResources(std::make_unique<kit::XmlResourceManager>(path));
        result = installed;
        if (installed) m_strNewLangFile = requested;
    }
    if (!installed) {
        // After a failure too: the previous language does not stay.
        kit::SetResources(std::make_unique<kit::ResourceManager>());
        m_strNewLangFile.clear();
    }
    m_strLangFile = m_strNewLangFile;
    if (m_pMainDlg) m_pMainDlg->LoadTexts();
    return result;
}

void CSwitchApp::ApplyRequestedLanguage() {
    if (m_strNewLangFile == m_strLangFile) return;
    if (!LoadLanguageFile(m_strNewLangFile.c_str())) ReportLanguageLoadFailure();
}

void CSwitchApp::ReportLanguageLoadFailure() {
    kit::AppMessageBox(kit::ResString(IDS_LANG_LOAD_FAILED), MB_ICONERROR, m_hwndMain);
}
