// The executable's own resources as the plain resource manager serves them.
#include <gtest/gtest.h>

#include "kit/Handle.h"
#include "kit/MessageBox.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"

// Each id must load to exactly the listed text; on a mismatch the failing id is printed beside the
// values.
TEST(Resources, StringsHaveTheirExactTexts) {
    struct Case {
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {IDS_APP_TITLE, L"Quorvex"},
        {IDS_SETTINGS, L"Settings"},
        {IDS_CLOSE_TIP, L"Close the main window: documents and settings are saved, a confirmation is shown (if required)."},
        {IDS_UNKNOWN_APP, L"Unknown"},
        {IDS_METRO_APP, L"Metro Application"},
        {IDS_LANG_LOAD_FAILED, L"Failed to load the language file (corrupt file or invalid XML)."},
        {IDS_WELCOME_TITLE, L"A better Alt-Tab is up and running!"},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::ResString(c.id), c.text) << c.id;
    // An id with no string table entry loads as an empty string.
    EXPECT_EQ(kit::ResString(9999), L"");
    EXPECT_EQ(kit::AppTitle(), L"Quorvex");
    // The welcome text is joined from pieces in the resource script.
    const std::wstring welcome = kit::ResString(IDS_WELCOME_TEXT);
    // rfind with position 0 only matches at the start, so this checks that the joined text begins
    // with the first piece; the rest of the text is not compared.
    EXPECT_EQ(welcome.rfind(L"Press Alt+Tab or click the tray icon to display the task list. Visit ", 0), 0u) << welcome;
}

TEST(Resources, MenuAndDialogTemplates) {
    kit::UniqueMenu menu(kit::Resources().LoadMenu(IDR_MAINFRAME));
    ASSERT_TRUE(menu);
    // Three top-level items, each of them a popup; the loop below checks each one by position.
    EXPECT_EQ(::GetMenuItemCount(menu.get()), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(::GetSubMenu(menu.get(), i), nullptr) << i;
    // In the third popup, ID_TASK_CLOSE is a plain command and not a submenu.
    EXPECT_EQ(::GetMenuState(::GetSubMenu(menu.get(), 2), ID_TASK_CLOSE, MF_BYCOMMAND) & MF_POPUP, 0u);

    for (UINT id : {IDD_SWITCHER, IDD_HKERROR_DIALOG, IDD_SETTINGS_DIALOG})
        EXPECT_NE(kit::Resources().LoadDialogTemplate(id), nullptr) << id;
    // An id with no dialog template gives null.
    EXPECT_EQ(kit::Resources().LoadDialogTemplate(4242), nullptr);
}
