// The switcher's task list filled from its task model, in a real switcher
// dialog run in this process: the captions and tooltips of the panel's items
// live in our own panel, which no other process can read.
#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>

#include "app/SwitchApp.h"
#include "core/Options.h"
#include "switcher/SwitchDlg.h"
#include "tests/win32/ScriptedDialog.h"

namespace {

// Nothing the dialog would set up beyond its window: no hooks, hotkeys,
// shadow or welcome balloon.
constexpr DWORD kFlags = (qv::FLAGS_DEFAULT | qv::FLAG_NO_HOTKEY_ERROR) &
                         ~(qv::FLAG_AUTOSTART | qv::FLAG_SHOW_WELCOME | qv::FLAG_REPLACE_ALT_TAB |
                           qv::FLAG_REPLACE_WIN_TAB | qv::FLAG_SHADOW | qv::FLAG_COMPACT_MODE);

// The switcher without its start-up tick, which would hand the foreground
// back to the window that had it with key taps of its own.
class QuietSwitcher : public CSwitchDlg {
protected:
    BOOL OnInitDialog() override {
        const BOOL result = CSwitchDlg::OnInitDialog();
        ::KillTimer(hwnd(), qv::TIMER_STARTUP);
        return result;
    }
};

// The options live in the process-wide application object: put back after
// each test.
class SwitcherPanelTest : public testing::Test {
protected:
    void SetUp() override {
        theApp.m_dwFlags = kFlags;
        theApp.m_dwHotkey1 = theApp.m_dwHotkey2 = 0;
    }
    void TearDown() override {
        theApp.m_dwFlags = m_flags;
        theApp.m_dwHotkey1 = m_hotkey1;
        theApp.m_dwHotkey2 = m_hotkey2;
    }

private:
    const DWORD m_flags = theApp.m_dwFlags;
    const DWORD m_hotkey1 = theApp.m_dwHotkey1;
    const DWORD m_hotkey2 = theApp.m_dwHotkey2;
};

TEST_F(SwitcherPanelTest, CaptionsAreTheTitlesFirstFiftyCharactersAndTooltipsTheWholeTitle) {
    std::wstring fifty;
    for (int i = 0; i < 50; ++i) fifty += static_cast<wchar_t>(L'A' + i % 26);
    struct Case {
        std::wstring title;
        std::wstring caption;  // outside compact mode
    };
    const Case cases[] = {
        {L"Editor", L"Editor"},
        {L"", L""},
        {fifty.substr(0, 49), fifty.substr(0, 49)},
        {fifty, fifty},
        {fifty + L"!", fifty},
        {fifty + L" & " + std::wstring(300, L'z'), fifty},
        // An emoji whose first half is the fiftieth unit goes whole.
        {fifty.substr(0, 49) + L"\U0001F600 chat", fifty.substr(0, 49)},
    };
    const int n = static_cast<int>(std::size(cases));

    Scripted<QuietSwitcher> dlg;
    dlg.steps = {[&](Scripted<QuietSwitcher>& d) {
        for (const Case& c : cases) {
            TASKINFO task;
            task.title = c.title;
            d.m_taskList.m_arrTasks.push_back(task);
        }
        for (bool compact : {false, true}) {
            SCOPED_TRACE(compact ? "compact mode" : "not compact");
            theApp.m_dwFlags = compact ? kFlags | qv::FLAG_COMPACT_MODE : kFlags;
            d.FillTaskPanel();
            EXPECT_EQ(d.m_taskPanel.GetGroupCount(), 1);
            const kit::TaskPanel::Group* group = d.m_taskPanel.GetGroupAt(0);
            if (!group) break;
            EXPECT_EQ(group->GetItemCount(), n);
            for (int i = 0; i < n && i < group->GetItemCount(); ++i) {
                const kit::TaskPanel::Item* item = group->GetAt(i);
                EXPECT_EQ(item->GetID(), i);
                EXPECT_EQ(item->GetCaption(), compact ? std::wstring() : cases[i].caption) << "task " << i;
                EXPECT_EQ(item->GetTooltip(), cases[i].title) << "task " << i;
            }
        }
        d.EndDialog(IDOK);
        return true;
    }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
