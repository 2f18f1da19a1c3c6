// Language files read through the system's XML parser: what the resource
// manager answers from them, what it takes from the executable, and which
// language is active after a load, a failed load and a switch.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/SwitchApp.h"
#include "kit/Handle.h"
#include "kit/ModulePath.h"
#include "kit/ResourceManager.h"
#include "kit/XmlResourceManager.h"
#include "res/resource.h"

namespace {

// Compact mode, German, with a menu 128 and a dialog 103 of its own.
constexpr char kGerman[] =
    u8R"(<?xml version="1.0" encoding="UTF-8"?>
<resource CompactMode="1" LANGID="1031">
  <!-- Strings -->
  <string id="1006" value="Schließen"/>
  <string id="34201" value="Neue Version %d.%d (Build %d)\r\nJetzt laden?"/>
  <menu id="128">
    <menuitem caption="Menü">
      <menuitem id="32771" caption="&amp;Große Symbole"/>
      <menuitem/>
      <menuitem id="32779" caption="B&amp;eenden"/>
    </menuitem>
    <menuitem caption="Tray"><menuitem id="32781" caption="&amp;Zeigen"/></menuitem>
    <menuitem caption="Task"><menuitem id="32798" caption="&amp;Schließen\tF4"/></menuitem>
  </menu>
  <dialog id="103" style="-2134376320" position="0, 0, 200, 100" caption="Fehler" fontface="MS Shell Dlg">
    <control id="1" class="BUTTON" caption="OK" style="1342242817" position="140,80,50,14"/>
    <control id="1011" caption="Zeile 1\nZeile 2" position="10,10,180,20"/>
    <control id="1010" resource="128" style="1342177283" position="10,40,20,20"/>
  </dialog>
</resource>
)";

// Each test starts with COM initialised on its own thread, the lang folder beside the executable
// created, and both language names of theApp emptied. TearDown puts a plain kit::ResourceManager
// back, so a language one test loaded never answers in the next.
class Language : public testing::Test {
protected:
    // CoInitialize on the test thread lets LoadLanguageFile create the XML parser; the no-parser
    // test depends on a fresh std::thread lacking this. CreateDirectoryW simply fails when the
    // folder is already there.
    void SetUp() override {
        ::CoInitialize(nullptr);
        ::CreateDirectoryW(LangDir().c_str(), nullptr);
        // With both names empty, a test's first load is never taken for a repeat of an earlier
        // request.
        theApp.m_strLangFile.clear();
        theApp.m_strNewLangFile.clear();
    }

    void TearDown() override {
        kit::SetResources(std::make_unique<kit::ResourceManager>());
        // Each recorded path is tried as a file and as a folder: DeleteFileW fails on the folder
        // TestFolder.xml and RemoveDirectoryW fails on plain files, so one of the two calls
        // removes each entry.
        for (const std::wstring& path : m_written) {
            ::DeleteFileW(path.c_str());
            ::RemoveDirectoryW(path.c_str());
        }
        ::RemoveDirectoryW(LangDir().c_str());  // only when empty
        theApp.m_strLangFile.clear();
        theApp.m_strNewLangFile.clear();
    }

    static std::wstring LangDir() { return GetModuleDirectory() + L"lang\\"; }

    // Writes raw bytes to lang\<name>.xml, replacing an earlier file of that name. The path is
    // recorded before the file is created, so TearDown removes it even when an assertion below
    // fails.
    void Write(const wchar_t* name, const void* bytes, size_t size) {
        const std::wstring path = LangDir() + name + L".xml";
        m_written.push_back(path);
        kit::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), bytes, static_cast<DWORD>(size), &written, nullptr));
    }
    // Writes the string's bytes without a terminating NUL; an empty string gives the zero-length
    // file TestEmpty.
    void Write(const wchar_t* name, std::string_view utf8) { Write(name, utf8.data(), utf8.size()); }

    // Null whenever the active manager is not an XmlResourceManager; the failure tests use this to
    // tell the built-in manager from a loaded file.
    static kit::XmlResourceManager* XmlManager() { return dynamic_cast<kit::XmlResourceManager*>(&kit::Resources()); }

    std::vector<std::wstring> m_written;
};

std::wstring MenuText(HMENU menu, int pos) {
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, pos, text, 128, MF_BYPOSITION);
    return text;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

// A good file: LoadLanguageFile sets both names, the file answers the ids it has, the executable
// answers the rest, and the dialog built from the file's template shows its caption, classes,
// texts and icon.
TEST_F(Language, AFileAnswersAndTheExecutableFillsItsGaps) {
    Write(L"TestDeutsch", kGerman);
    ASSERT_TRUE(theApp.LoadLanguageFile(L"TestDeutsch"));
    EXPECT_EQ(theApp.m_strLangFile, L"TestDeutsch");
    EXPECT_EQ(theApp.m_strNewLangFile, L"TestDeutsch");
    ASSERT_TRUE(XmlManager());
    EXPECT_EQ(XmlManager()->Language().langId, 1031);
    // The file names no code page; the manager reports 1252 for LANGID 1031.
    EXPECT_EQ(XmlManager()->Language().codePage, 1252);

    EXPECT_EQ(kit::ResString(IDS_CLOSE), L"Schließen");
    // The raw string puts a backslash and r, and a backslash and n, into the file, and real CR LF
    // is expected back, so the manager turns these escapes into control characters.
    EXPECT_EQ(kit::ResString(IDS_NEW_VERSION), L"Neue Version %d.%d (Build %d)\r\nJetzt laden?");
    // IDS_TERMINATE has no entry in the file, so the executable's string answers.
    EXPECT_EQ(kit::ResString(IDS_TERMINATE), L"Terminate");
    // An id that neither source has gives an empty string rather than a failure.
    EXPECT_EQ(kit::ResString(9999), L"");

    kit::UniqueMenu menu(kit::Resources().LoadMenu(IDR_MAINFRAME));
    ASSERT_TRUE(menu);
    // Three top-level items, one for each menuitem child of menu 128.
    ASSERT_EQ(::GetMenuItemCount(menu.get()), 3);
    EXPECT_EQ(MenuText(menu.get(), 0), L"Menü");
    HMENU first = ::GetSubMenu(menu.get(), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(MenuText(first, 0), L"&Große Symbole");
    EXPECT_EQ(::GetMenuItemID(first, 0), static_cast<UINT>(ID_LARGE_ICONS));
    // The empty menuitem element becomes the separator at position 1.
    EXPECT_TRUE(::GetMenuState(first, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(::GetMenuItemID(first, 2), static_cast<UINT>(ID_EXIT));
    EXPECT_EQ(MenuText(::GetSubMenu(menu.get(), 2), 0), L"&Schließen\tF4");

    // Built once, then the same template for the life of the manager.
    const DLGTEMPLATE* tmpl = kit::Resources().LoadDialogTemplate(IDD_HKERROR_DIALOG);
    ASSERT_TRUE(tmpl);
    // A second request returns the same pointer. The settings dialog is not in the file, and its
    // pointer equals the one a fresh built-in manager gives, so the executable's own resource is
    // handed out.
    EXPECT_EQ(kit::Resources().LoadDialogTemplate(IDD_HKERROR_DIALOG), tmpl);
    EXPECT_EQ(kit::Resources().LoadDialogTemplate(IDD_SETTINGS_DIALOG),
              kit::ResourceManager().LoadDialogTemplate(IDD_SETTINGS_DIALOG));

    // The dialog procedure handles nothing, so everything checked below comes from the template
    // alone.
    kit::UniqueWindow dlg(::CreateDialogIndirectParamW(
        kit::ResourceModule(), tmpl, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(TextOf(dlg.get()), L"Fehler");
    EXPECT_TRUE(::GetWindowLongW(dlg.get(), GWL_STYLE) & WS_CAPTION);
    HWND ok = ::GetDlgItem(dlg.get(), IDOK);
    ASSERT_TRUE(ok);
    // The file's class name BUTTON yields the system class Button.
    EXPECT_EQ(ClassOf(ok), L"Button");
    EXPECT_EQ(TextOf(ok), L"OK");
    EXPECT_EQ(::GetWindow(dlg.get(), GW_CHILD), ok) << "controls in document order";
    HWND text = ::GetDlgItem(dlg.get(), IDC_ERROR_TEXT);
    ASSERT_TRUE(text);
    // A control without a class attribute becomes Static, and its \n escape becomes a line break.
    EXPECT_EQ(ClassOf(text), L"Static");
    EXPECT_EQ(TextOf(text), L"Zeile 1\nZeile 2");
    HWND icon = ::GetDlgItem(dlg.get(), IDC_ERROR_ICON);
    ASSERT_TRUE(icon);
    // A non-null STM_GETICON shows the static control loaded an icon through
    // kit::ResourceModule().
    EXPECT_TRUE(::SendMessageW(icon, STM_GETICON, 0, 0)) << "the ordinal title names icon 128";
}

// Element properties with whitespace, markup and entities inside, in a
// UTF-16 file: the reader keeps the text exactly as the parser gives it.
TEST_F(Language, ElementPropertiesKeepTheirTextInAnyEncoding) {
    // wchar_t is 16 bits on Windows, so the bytes are UTF-16LE with the BOM first, as the
    // declaration says.
    const std::wstring xml =
        L"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        L"<resource>\n"
        L"  <string id=\"1002\" value=\"an attribute is no property here\"/>\n"
        L"  <string id=\"1006\"><value>  Zu<b>mach</b>en &amp; <![CDATA[<mehr>]]>\\n </value></string>\n"
        L"  <string id=\"01007\"><value>leading zero</value></string>\n"
        L"  <string id=\"1008\"><value>erste</value></string>\n"
        L"  <string id=\"1008\"><value>zweite</value></string>\n"
        L"</resource>\n";
    Write(L"TestUtf16", xml.data(), xml.size() * sizeof(wchar_t));
    ASSERT_TRUE(theApp.LoadLanguageFile(L"TestUtf16"));
    // Without CompactMode, properties are read from child elements only. The entry for 1002 gives
    // an empty string rather than the executable's text.
    EXPECT_EQ(kit::ResString(IDS_SETTINGS), L"");
    // Leading and trailing spaces stay, the b element contributes only its text, &amp; becomes &,
    // the CDATA content is kept as is, and the \\n escape becomes a newline.
    EXPECT_EQ(kit::ResString(IDS_CLOSE), L"  Zumachen & <mehr>\n ");
    // The entry written as 01007 is not taken for IDS_TERMINATE, which falls back to the
    // executable.
    EXPECT_EQ(kit::ResString(IDS_TERMINATE), L"Terminate");
    // Of two entries with id 1008, the first one is kept.
    EXPECT_EQ(kit::ResString(IDS_RUN), L"erste");
    // No LANGID attribute: 1033 is reported.
    EXPECT_EQ(XmlManager()->Language().langId, 1033);
    // The file has no menu: the executable's.
    kit::UniqueMenu menu(kit::Resources().LoadMenu(IDR_MAINFRAME));
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuText(menu.get(), 0), L"Menu");
}

// A broken file loaded after the German one returns false, leaves no XmlResourceManager and
// empties both names. The cases are an unclosed element, a wrong root name, an empty file, a
// folder under the file's name and a file that does not exist.
TEST_F(Language, AFileThatFailsLeavesTheBuiltInTextsNotThePreviousLanguage) {
    Write(L"TestDeutsch", kGerman);
    Write(L"TestBroken", "<resource><string id='1006' value='x'></resource>");
    Write(L"TestWrongRoot", "<resources CompactMode='1'><string id='1006' value='x'/></resources>");
    Write(L"TestEmpty", "");
    ::CreateDirectoryW((LangDir() + L"TestFolder.xml").c_str(), nullptr);
    m_written.push_back(LangDir() + L"TestFolder.xml");

    for (const wchar_t* name : {L"TestBroken", L"TestWrongRoot", L"TestEmpty", L"TestFolder", L"TestMissing"}) {
        // The names are ASCII, so copying each wchar_t into a char gives readable trace text.
        SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
        // Reloaded on every pass, so each failure starts from the German file.
        ASSERT_TRUE(theApp.LoadLanguageFile(L"TestDeutsch"));
        ASSERT_EQ(kit::ResString(IDS_CLOSE), L"Schließen");
        EXPECT_FALSE(theApp.LoadLanguageFile(name));
        EXPECT_EQ(kit::ResString(IDS_CLOSE), L"Close");
        EXPECT_EQ(XmlManager(), nullptr);
        EXPECT_EQ(theApp.m_strLangFile, L"");
        EXPECT_EQ(theApp.m_strNewLangFile, L"");
    }
}

TEST_F(Language, NoNameOrNoParserMeansTheBuiltInTextsWithoutAFailure) {
    Write(L"TestDeutsch", kGerman);
    // Both a null name and an empty name count as a successful load of the built-in texts.
    for (LPCWSTR name : {static_cast<LPCWSTR>(nullptr), L""}) {
        ASSERT_TRUE(theApp.LoadLanguageFile(L"TestDeutsch"));
        EXPECT_TRUE(theApp.LoadLanguageFile(name));
        EXPECT_EQ(kit::ResString(IDS_CLOSE), L"Close");
        EXPECT_EQ(theApp.m_strLangFile, L"");
    }
    // A thread without COM cannot create the parser: no file is tried.
    BOOL result = FALSE;
    // This thread never calls CoInitialize, so the parser cannot be made. The call still returns
    // TRUE and leaves the built-in texts in place.
    std::thread([&] { result = theApp.LoadLanguageFile(L"TestDeutsch"); }).join();
    EXPECT_TRUE(result);
    EXPECT_EQ(kit::ResString(IDS_CLOSE), L"Close");
    EXPECT_EQ(theApp.m_strLangFile, L"");
}

// A %s or %n in IDS_NEW_VERSION makes the manager answer with the executable's text. The same %s
// in IDS_LATEST_VERSION is kept, so the check applies to the one string only.
TEST_F(Language, AnUpdateTextThatIsNoIntegerFormatIsNotUsed) {
    Write(L"TestUnsafe",
          "<resource CompactMode='1'><string id='34201' value='Neu: %s %n'/>"
          "<string id='34200' value='Aktuell: %s'/></resource>");
    ASSERT_TRUE(theApp.LoadLanguageFile(L"TestUnsafe"));
    EXPECT_EQ(kit::ResString(IDS_NEW_VERSION), kit::ResourceManager().LoadString(IDS_NEW_VERSION));
    EXPECT_EQ(kit::ResString(IDS_LATEST_VERSION), L"Aktuell: %s");
}

// The message box this process shows next: its texts, then OK.
std::vector<std::wstring> AnswerMessageBox() {
    // Polls every 10 ms for at most 5 seconds. An empty result, which the caller reports as no
    // message box, means none appeared.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // #32770 is the dialog class message boxes use; only this process's visible ones are
        // taken.
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
             w = ::FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(w)) continue;
            // The caption comes first, then each child's text in z-order, the message text among
            // them.
            std::vector<std::wstring> texts{TextOf(w)};
            for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) texts.push_back(TextOf(c));
            ::PostMessageW(w, WM_COMMAND, IDOK, 0);
            return texts;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// ApplyRequestedLanguage loads m_strNewLangFile only when it differs from m_strLangFile. A failure
// shows a message box and falls back to the built-in texts with both names emptied.
TEST_F(Language, TheSettingsChoiceLoadsOnlyAChangedNameAndReportsAFailure) {
    Write(L"TestDeutsch", kGerman);
    Write(L"TestBroken", "<resource>");

    theApp.m_strNewLangFile = L"TestDeutsch";
    theApp.ApplyRequestedLanguage();
    EXPECT_EQ(theApp.m_strLangFile, L"TestDeutsch");
    EXPECT_EQ(kit::ResString(IDS_CLOSE), L"Schließen");

    // The same name again: the manager stays as it is.
    kit::ResourceManager* before = &kit::Resources();
    theApp.ApplyRequestedLanguage();
    EXPECT_EQ(&kit::Resources(), before);

    // Names are compared exactly: another case is another request.
    theApp.m_strNewLangFile = L"testdeutsch";
    theApp.ApplyRequestedLanguage();
    EXPECT_NE(&kit::Resources(), before);
    EXPECT_EQ(theApp.m_strLangFile, L"testdeutsch");

    theApp.m_strNewLangFile = L"TestBroken";
    std::vector<std::wstring> texts;
    // The watcher starts first because ApplyRequestedLanguage shows the message box modally and
    // returns only after the watcher presses OK.
    std::thread watcher([&] { texts = AnswerMessageBox(); });
    theApp.ApplyRequestedLanguage();
    watcher.join();
    ASSERT_FALSE(texts.empty()) << "no message box";
    EXPECT_EQ(texts[0], L"Quorvex");
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Failed to load the language file (corrupt file or invalid XML)."),
              texts.end());
    EXPECT_EQ(theApp.m_strLangFile, L"");
    EXPECT_EQ(theApp.m_strNewLangFile, L"");
    EXPECT_EQ(kit::ResString(IDS_CLOSE), L"Close");
}

}  // namespace

namespace {

// A folder whose name would mean something in an address.
TEST(XmlResourceManager, ReadsAFileWhosePathHasUrlCharacters) {
    ::CoInitialize(nullptr);
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    // '#' and '%20' would be taken as a fragment and an escape if the path were read as a URL. The
    // test shows the file is still found.
    const std::wstring dir = std::wstring(temp) + L"Quorvex #1 %20 test";
    ::CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring path = dir + L"\\Sprache.xml";
    {
        kit::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        const char xml[] = "<resource CompactMode='1'><string id='1006' value='Zu'/></resource>";
        DWORD written = 0;
        // sizeof xml - 1 leaves out the terminating NUL.
        ASSERT_TRUE(::WriteFile(file.get(), xml, sizeof xml - 1, &written, nullptr));
    }
    // Built directly from the full path, without theApp or the lang folder.
    kit::XmlResourceManager manager(path);
    EXPECT_TRUE(manager.Loaded());
    EXPECT_EQ(manager.LoadString(IDS_CLOSE), L"Zu");
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(dir.c_str());
}

}  // namespace
