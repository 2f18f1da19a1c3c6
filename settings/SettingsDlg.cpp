/*
 * Runs the settings dialog over references to the caller's options. OnInitDialog attaches the
 * child controls and fills the language list. It also loads the check boxes, the two hotkey fields
 * and the about console from those fields. OnOK reads everything back and writes it through the
 * references just before ending the dialog, so Cancel leaves the caller's values untouched.
 * WM_DRAWITEM is reflected to owner-drawn children such as the console.
 */
#include "settings/SettingsDlg.h"

#include "core/AboutText.h"
#include "core/FixedTexts.h"
#include "core/HotkeyWords.h"
#include "core/Options.h"
#include "kit/CenterWindow.h"
#include "kit/ModulePath.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"

// Built by string-literal concatenation around the QV_WEB_HOST macro.
const wchar_t* const kProductWebSite = L"https://" QV_WEB_HOST L"/";

CSettingsDlg::CSettingsDlg(SettingsFields fields)
    // The template comes through the resource manager, so a language file
    // may replace it.
    : kit::Dialog(kit::Resources().LoadDialogTemplate(IDD_SETTINGS_DIALOG)), m_fields(fields) {}

void CSettingsDlg::DoDataExchange() {
    // Binds the class-based controls to the template's children; the language box stays a plain
    // handle.
    m_console.Attach(Item(IDC_CONSOLE));
    m_hotkey1.Attach(Item(IDC_HOTKEY1));
    m_hotkey2.Attach(Item(IDC_HOTKEY2));
    m_link.Attach(Item(IDC_LINK));
    m_cbLanguage = Item(IDC_LANGUAGE);
}

BOOL CSettingsDlg::OnInitDialog() {
    kit::CenterWindow(hwnd());
    DoDataExchange();
    FillLanguages();

    m_link.SetURL(kProductWebSite);

    ::CheckDlgButton(hwnd(), IDC_AUTOSTART, (m_fields.flags & qv::FLAG_AUTOSTART) ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(hwnd(), IDC_CHECK_UPDATES,
                     (m_fields.flags & qv::FLAG_CHECK_UPDATES) ? BST_CHECKED : BST_UNCHECKED);

    // Each field's text is refreshed after Preset, so it shows the stored combination.
    m_hotkey1.Preset(m_fields.hotkey1);
    m_hotkey1.UpdateText();
    m_hotkey2.Preset(m_fields.hotkey2);
    m_hotkey2.UpdateText();

    // The build's compile date and time go into the about text, which the console starts typing
    // once Init has built its font, buffer and timer.
    m_console.SetText(qv::AboutText(__DATE__, __TIME__, L"" QV_WEB_HOST));
    m_console.Init();
    return TRUE;
}

// The lang folder beside the executable, in the order the file system lists
// it, below the built-in English.
void CSettingsDlg::FillLanguages() {
    ::SendMessageW(m_cbLanguage, CB_RESETCONTENT, 0, 0);
    const std::wstring pattern = GetModuleDirectory() + L"lang\\*.xml";
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            // Drops the four-character extension, so "de.xml" becomes "de"; a name shorter than
            // four characters becomes empty.
            name.resize(name.size() >= 4 ? name.size() - 4 : 0);
            // Item data 1 marks a language file; the built-in entry inserted below gets 0, which
            // OnOK tests.
            const LRESULT index = ::SendMessageW(m_cbLanguage, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            ::SendMessageW(m_cbLanguage, CB_SETITEMDATA, index, 1);
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::SendMessageW(m_cbLanguage, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(qv::TEXT_DEFAULT_LANGUAGE));
    ::SendMessageW(m_cbLanguage, CB_SETITEMDATA, 0, 0);

    // The built-in language sits at index 0, so an empty or unmatched langFile selects it.
    LRESULT selection = 0;
    if (!m_fields.langFile.empty()) {
        // A start index of -1 searches the whole list from the top.
        const LRESULT found = ::SendMessageW(m_cbLanguage, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(m_fields.langFile.c_str()));
        if (found != CB_ERR) selection = found;
    }
    ::SendMessageW(m_cbLanguage, CB_SETCURSEL, selection, 0);
}

void CSettingsDlg::OnOK() {
    std::wstring language;
    const LRESULT selection = ::SendMessageW(m_cbLanguage, CB_GETCURSEL, 0, 0);
    // No selection, or the built-in entry (item data 0), leaves `language` empty.
    if (selection != CB_ERR && ::SendMessageW(m_cbLanguage, CB_GETITEMDATA, selection, 0) != 0) {
        const LRESULT length = ::SendMessageW(m_cbLanguage, CB_GETLBTEXTLEN, selection, 0);
        if (length > 0) {
            // One extra character for the terminator that CB_GETLBTEXT writes; it is trimmed
            // afterwards.
            language.resize(static_cast<size_t>(length) + 1);
            ::SendMessageW(m_cbLanguage, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(language.data()));
            language.resize(static_cast<size_t>(length));
        }
    }
    m_fields.newLangFile = language;

    uint32_t word1 = m_fields.hotkey1, word2 = m_fields.hotkey2, flags = m_fields.flags;
    // Starts from the stored words and flags, so ApplyEditedHotkeys merges the edited combinations
    // into them.
    qv::ApplyEditedHotkeys(word1, word2, m_hotkey1.Word(), m_hotkey2.Word(), flags);

    const auto setBit = [&flags](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    setBit(qv::FLAG_AUTOSTART, ::IsDlgButtonChecked(hwnd(), IDC_AUTOSTART) != 0);
    setBit(qv::FLAG_CHECK_UPDATES, ::IsDlgButtonChecked(hwnd(), IDC_CHECK_UPDATES) != 0);
    // The caller's values are written only here, on OK.
    m_fields.hotkey1 = word1;
    m_fields.hotkey2 = word2;
    m_fields.flags = flags;
    kit::Dialog::OnOK();
}

bool CSettingsDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_DRAWITEM && kit::ReflectDrawItem(lParam, result)) return true;
    return kit::Dialog::HandleMessage(msg, wParam, lParam, result);
}

INT_PTR RunSettingsDialog(HWND owner, SettingsFields fields) {
    CSettingsDlg dlg(fields);
    return dlg.DoModal(owner);
}
