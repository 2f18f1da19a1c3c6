// The settings dialog, its hotkey fields and console, and the hotkey error
// dialog, as real windows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "core/Options.h"
#include "kit/Dpi.h"
#include "kit/ModulePath.h"
#include "kit/ResourceManager.h"
#include "res/resource.h"
#include "settings/HkErrorDlg.h"
#include "settings/SettingsDlg.h"
#include "tests/win32/PumpUntil.h"
#include "tests/win32/ScriptedDialog.h"

namespace {

// Reads at most 255 characters of a window's text, which is enough for the short field and link
// texts compared here; longer text would be cut off.
std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

// Collects every entry of a combo box in list order through CB_GETLBTEXT, each one into a
// 256-character buffer.
std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const int n = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Language files beside the test exe for the length of a test.
class LangFolder {
public:
    // Creates a "lang" folder beside the executable with one empty .xml file per name, so the
    // settings dialog's language list has entries named after these files. A folder that already
    // exists makes CreateDirectoryW fail, which is ignored.
    explicit LangFolder(std::initializer_list<const wchar_t*> names) : m_dir(GetModuleDirectory() + L"lang\\") {
        ::CreateDirectoryW(m_dir.c_str(), nullptr);
        for (const wchar_t* name : names) {
            const std::wstring path = m_dir + name + L".xml";
            // CREATE_ALWAYS truncates a file that is already there, so every listed file ends up
            // empty.
            HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ::CloseHandle(file);
            m_files.push_back(path);
        }
    }
    // Deletes only the files this object created; RemoveDirectoryW removes the folder only if
    // nothing else is left in it.
    ~LangFolder() {
        for (const auto& f : m_files) ::DeleteFileW(f.c_str());
        ::RemoveDirectoryW(m_dir.c_str());
    }

private:
    std::wstring m_dir;
    std::vector<std::wstring> m_files;
};

// Storage for the settings dialog: Fields() hands it these members, and the tests read the results
// back from this object after DoModal.
struct Options {
    // FLAG_NO_HOTKEY_ERROR is set at the start so that a test can see OK clear it when a hotkey
    // changes.
    DWORD flags = qv::FLAGS_DEFAULT | qv::FLAG_NO_HOTKEY_ERROR;
    // 0x70 is VK_F1 and 0x200 the Ctrl bit; HOTKEY_REGISTERED is a run-time bit that OK keeps when
    // the key is left unchanged.
    DWORD hotkey1 = qv::HOTKEY_REGISTERED | 0x270;  // Ctrl + F1
    DWORD hotkey2 = 0;
    std::wstring langFile;
    // A marker: OK replaces it with the chosen language ("fr", or an empty string for English),
    // while Cancel leaves it as it is.
    std::wstring newLangFile = L"unchanged";
    SettingsFields Fields() { return {flags, hotkey1, hotkey2, langFile, newLangFile}; }
};

using SettingsDialog = Scripted<CSettingsDlg>;

// A dialog step: the first hotkey field takes the focus, and with it the
// keyboard through its hook.
bool FocusFirstHotkeyField(SettingsDialog& d) {
    ::SetFocus(d.m_hotkey1.hwnd());
    // The step is done only once the field has installed its keyboard hook and registered itself
    // as the focused field; until then it is tried again on the next 20 ms tick.
    return CWinHotkeyCtrl::s_hHook != nullptr && CWinHotkeyCtrl::s_pFocused == &d.m_hotkey1;
}

TEST(SettingsDialog, ShowsTheOptionsAndOkWithNothingChangedKeepsThem) {
    LangFolder lang({L"de", L"fr"});
    Options o;
    // Upper-case "FR" still selects the "fr" entry checked below, so the name is matched without
    // regard to case.
    o.langFile = L"FR";  // the list ignores case
    // Autostart is cleared and update checks are set, so the two checkboxes must follow these bits
    // in particular.
    o.flags = (o.flags & ~qv::FLAG_AUTOSTART) | qv::FLAG_CHECK_UPDATES;
    const Options before = o;
    // The dialog writes into o's members, so o is compared with the copy in `before` once DoModal
    // returns.
    SettingsDialog dlg(o.Fields());
    dlg.steps = {
        [](SettingsDialog& d) {
            EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(d.hwnd(), IDC_AUTOSTART));
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(d.hwnd(), IDC_CHECK_UPDATES));
            EXPECT_EQ(L"Ctrl + F1", TextOf(d.m_hotkey1.hwnd()));
            EXPECT_EQ(L"None", TextOf(d.m_hotkey2.hwnd()));
            // Placing L"" next to the macro's literal makes the whole concatenation a wide string,
            // whatever kind of literal QV_WEB_HOST is.
            EXPECT_EQ(L"" QV_WEB_HOST, TextOf(d.m_link.hwnd()));
            EXPECT_EQ(std::wstring(kProductWebSite), d.m_link.URL());
            const auto items = ComboItems(d.m_cbLanguage);
            // English plus the two files made by LangFolder; the order of the translations is not
            // fixed, so they are compared as a set.
            EXPECT_EQ(3u, items.size());
            EXPECT_EQ(L"English (default)", items.at(0));
            EXPECT_EQ((std::set<std::wstring>{L"de", L"fr"}), std::set<std::wstring>(items.begin() + 1, items.end()));
            const auto sel = ::SendMessageW(d.m_cbLanguage, CB_GETCURSEL, 0, 0);
            EXPECT_EQ(L"fr", items.at(sel));
            // No field holds the keyboard when the dialog opens.
            EXPECT_EQ(nullptr, CWinHotkeyCtrl::s_hHook);
            // The console is an owner-drawn static control, painted by its own code.
            EXPECT_EQ(SS_OWNERDRAW, ::GetWindowLongW(d.m_console.hwnd(), GWL_STYLE) & SS_TYPEMASK);
            return true;
        },
        SettingsDialog::Press(IDOK),
    };
    // DoModal returns the id of the button pressed by the last step.
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(before.flags, o.flags);
    EXPECT_EQ(before.hotkey1, o.hotkey1);
    EXPECT_EQ(before.hotkey2, o.hotkey2);
    // The stored value "FR" comes back as the list entry "fr", because OK writes the selected
    // entry's text.
    EXPECT_EQ(L"fr", o.newLangFile);
}

TEST(SettingsDialog, OkWritesChecksHotkeysAndLanguage) {
    Options o;
    // The previous test's LangFolder deleted its files and folder when it ended, so no "gone" file
    // exists.
    o.langFile = L"gone";  // no longer in the folder: English is selected
    SettingsDialog dlg(o.Fields());
    dlg.steps = {
        [](SettingsDialog& d) {
            // Index 0 is the "English (default)" entry.
            EXPECT_EQ(0, ::SendMessageW(d.m_cbLanguage, CB_GETCURSEL, 0, 0));
            ::CheckDlgButton(d.hwnd(), IDC_AUTOSTART, BST_CHECKED);
            ::CheckDlgButton(d.hwnd(), IDC_CHECK_UPDATES, BST_UNCHECKED);
            // Keys as the field hook hands them on: F2 alone replaces Ctrl + F1.
            ::PostMessageW(d.m_hotkey1.hwnd(), WM_HKCTRL_KEY, VK_F2, 0);
            ::PostMessageW(d.m_hotkey1.hwnd(), WM_HKCTRL_KEY, VK_F2, 1);
            // The two WM_HKCTRL_KEY posts for VK_F2 differ only in lParam, 0 and then 1, and the
            // next step waits until the field shows "F2".
            return true;
        },
        [](SettingsDialog& d) { return TextOf(d.m_hotkey1.hwnd()) == L"F2"; },
        SettingsDialog::Press(IDOK),
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // Only the two toggled bits are compared: autostart set, update checks cleared.
    EXPECT_EQ(qv::FLAG_AUTOSTART, o.flags & (qv::FLAG_AUTOSTART | qv::FLAG_CHECK_UPDATES));
    // VK_F2 with no modifier bits, and the registered bit kept alongside the new key.
    EXPECT_EQ(qv::HOTKEY_REGISTERED | VK_F2, o.hotkey1);
    EXPECT_EQ(0u, o.hotkey2);
    EXPECT_EQ(0u, o.flags & qv::FLAG_NO_HOTKEY_ERROR) << "a changed hotkey is reported again";
    // Choosing English stores an empty language name.
    EXPECT_EQ(L"", o.newLangFile);
}

TEST(SettingsDialog, CancelAfterChangingEverythingWritesNothing) {
    Options o;
    const Options before = o;
    SettingsDialog dlg(o.Fields());
    dlg.steps = {
        [](SettingsDialog& d) {
            ::CheckDlgButton(d.hwnd(), IDC_AUTOSTART, BST_CHECKED);
            ::CheckDlgButton(d.hwnd(), IDC_CHECK_UPDATES, BST_UNCHECKED);
            ::PostMessageW(d.m_hotkey2.hwnd(), WM_HKCTRL_KEY, 'Q', 0);
            // The checkbox changes and the 'Q' sent to the second field are all made before
            // Cancel, which must throw every one of them away.
            return true;
        },
        SettingsDialog::Press(IDCANCEL),
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(before.flags, o.flags);
    EXPECT_EQ(before.hotkey1, o.hotkey1);
    EXPECT_EQ(before.hotkey2, o.hotkey2);
    // The marker survives, so the language is written only on OK.
    EXPECT_EQ(L"unchanged", o.newLangFile);
}

// A language in force: its own prefix strings, and no settings template.
class TranslatedResources : public kit::ResourceManager {
public:
    // Cleared by the test to make every dialog template unavailable.
    bool withTemplate = true;
    std::wstring LoadString(UINT id) override {
        // Only the Ctrl prefix is replaced; every other string, key names included, comes from the
        // base manager.
        return id == IDS_MOD_CTRL ? L"Strg + " : kit::ResourceManager::LoadString(id);
    }
    const DLGTEMPLATE* LoadDialogTemplate(UINT id) override {
        return withTemplate ? kit::ResourceManager::LoadDialogTemplate(id) : nullptr;
    }
};

// The dialog takes its template and prefix strings from whatever manager kit::SetResources
// installed before it opens.
TEST(SettingsDialog, TemplateAndPrefixesComeFromTheLanguageInForce) {
    auto translated = std::make_unique<TranslatedResources>();
    TranslatedResources* manager = translated.get();
    kit::SetResources(std::move(translated));
    Options o;
    std::wstring shown;
    {
        // Scoped, so this dialog is destroyed before the one without a template is built.
        SettingsDialog dlg(o.Fields());
        dlg.steps = {[&shown](SettingsDialog& d) {
                         shown = TextOf(d.m_hotkey1.hwnd());
                         return true;
                     },
                     SettingsDialog::Press(IDCANCEL)};
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    EXPECT_EQ(L"Strg + F1", shown) << "prefixes translated, key names English";
    manager->withTemplate = false;
    SettingsDialog without(o.Fields());
    EXPECT_EQ(-1, without.DoModal()) << "no template, no dialog";
    // Restores a plain manager so that later tests see the executable's own resources again.
    kit::SetResources(std::make_unique<kit::ResourceManager>());
}

// Sends each (key, released) pair as its own SendInput call, in the order given; the input is
// system-wide, so a low-level keyboard hook sees it before any window does.
void Inject(std::initializer_list<std::pair<WORD, bool>> keys) {
    for (auto [vk, up] : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &in, sizeof in);
    }
}

// Typed while the field has the focus, every key goes to the field: Esc and
// Enter neither cancel nor press OK.
TEST(SettingsDialog, FocusedFieldRecordsEveryKeyThroughItsHook) {
    Options o;
    SettingsDialog dlg(o.Fields());
    // The keys are typed from a separate thread so that the dialog's own loop keeps pumping
    // messages, which the field's low-level hook needs in order to be called.
    std::thread typist;
    // Set by the typist after its last key, so the later step waits for every key to be sent
    // before it checks the text.
    std::atomic<bool> typed{false};
    dlg.steps = {
        FocusFirstHotkeyField,
        [&](SettingsDialog&) {
            typist = std::thread([&typed] {
                // Esc and Enter go first: had either reached the dialog, DoModal would have ended
                // before the field could show Ctrl + Shift + K.
                Inject({{VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_RETURN, false}, {VK_RETURN, true}});
                Inject({{VK_CONTROL, false}, {VK_SHIFT, false}, {'K', false}, {'K', true}, {VK_SHIFT, true},
                        {VK_CONTROL, true}});
                typed = true;
            });
            return true;
        },
        [&](SettingsDialog& d) { return typed && TextOf(d.m_hotkey1.hwnd()) == L"Ctrl + Shift + K"; },
        [](SettingsDialog& d) {
            ::SetFocus(d.Item(IDC_AUTOSTART));
            EXPECT_EQ(nullptr, CWinHotkeyCtrl::s_hHook) << "the hook goes with the focus";
            // Moving the focus away also clears the focused-field pointer, not just the hook.
            EXPECT_EQ(nullptr, CWinHotkeyCtrl::s_pFocused);
            return true;
        },
        SettingsDialog::Press(IDOK),
    };
    const INT_PTR result = dlg.DoModal();
    // Joined whether or not the steps all ran, so no thread is still joinable when std::thread is
    // destroyed.
    if (typist.joinable()) typist.join();
    EXPECT_EQ(IDOK, result);
    // 0x64B is 0x4B ('K') with the Ctrl bit 0x200 and the Shift bit 0x400.
    EXPECT_EQ(qv::HOTKEY_REGISTERED | 0x64B, o.hotkey1) << "Ctrl + Shift + K; the run-time bit stays";
}

// Stands in front of a hotkey field's own procedure: counts the keyboard
// messages that reach the field's window, notes whether the field still held
// the hook when it was destroyed, and, once told to, keeps WM_KILLFOCUS from
// the field.
struct FieldSpy {
    // The field's original window procedure, saved by Install so that Proc can pass messages on to
    // it.
    static inline WNDPROC next = nullptr;
    static inline int keyMessages = 0;
    // Set by the test just before the dialog ends.
    static inline bool withholdKillFocus = false;
    static inline bool heldHookAtDestroy = false;

    // Resets the counters, then subclasses the field. It must be called once the field window
    // exists; being all static, the spy watches one field at a time.
    static void Install(HWND field) {
        keyMessages = 0;
        withholdKillFocus = false;
        heldHookAtDestroy = false;
        next = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FieldSpy::Proc)));
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Every keyboard message that reaches the window is counted; while the hook swallows the
        // keys the count stays at 0.
        if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR) ++keyMessages;
        // Returning 0 without calling the saved procedure keeps the focus loss from the field, so
        // only its destroy handling can release the hook.
        if (msg == WM_KILLFOCUS && withholdKillFocus) return 0;
        // Records the hook state on WM_DESTROY, before the field's own procedure handles the
        // message.
        if (msg == WM_DESTROY)
            heldHookAtDestroy = CWinHotkeyCtrl::s_hHook != nullptr && CWinHotkeyCtrl::s_pFocused &&
                                CWinHotkeyCtrl::s_pFocused->hwnd() == hwnd;
        return ::CallWindowProcW(next, hwnd, msg, wParam, lParam);
    }
};

// A dialog may go while a field holds the keyboard and no WM_KILLFOCUS
// reaches the field first (under Wine the focus always leaves before the
// window goes, so the test keeps that message away): the field removes its
// hook as it is destroyed, and the keys reach other windows again.
TEST(HotkeyField, DestroyedWhileHoldingTheKeyboardGivesItBack) {
    // Should the field leave its hook behind, it must not hold the keyboard of
    // the tests that follow.
    struct ReleaseLeftHook {
        // Runs at the end of the test even when an ASSERT returns early, so a hook left behind and
        // the focused pointer never outlive this test.
        ~ReleaseLeftHook() {
            if (CWinHotkeyCtrl::s_hHook) ::UnhookWindowsHookEx(CWinHotkeyCtrl::s_hHook);
            CWinHotkeyCtrl::s_hHook = nullptr;
            CWinHotkeyCtrl::s_pFocused = nullptr;
        }
    } releaseLeftHook;
    Options o;
    SettingsDialog dlg(o.Fields());
    std::thread typist;
    std::atomic<bool> typed{false};
    dlg.steps = {
        FocusFirstHotkeyField,
        [&](SettingsDialog& d) {
            // The spy is installed after the field already holds the focus and the hook, so the
            // count covers only the typed key.
            FieldSpy::Install(d.m_hotkey1.hwnd());
            typist = std::thread([&typed] {
                Inject({{'Q', false}, {'Q', true}});
                typed = true;
            });
            return true;
        },
        // The hook took the key: the field records it, and no window, not even
        // the focused field itself, receives it.
        [&](SettingsDialog& d) { return typed && TextOf(d.m_hotkey1.hwnd()) == L"Q"; },
        [](SettingsDialog& d) {
            // The field recorded the key, yet its window got no keyboard message: the hook
            // consumed it.
            EXPECT_EQ(0, FieldSpy::keyMessages);
            EXPECT_EQ(d.m_hotkey1.hwnd(), ::GetFocus());
            // From here on WM_KILLFOCUS is withheld, so the field is destroyed while it still
            // holds the hook.
            FieldSpy::withholdKillFocus = true;
            // DoModal returns IDCANCEL only if this step ran, and it runs only after the 'Q' was
            // recorded; otherwise the watchdog ends the dialog with -2.
            d.EndDialog(IDCANCEL);
            return true;
        },
    };
    const INT_PTR result = dlg.DoModal();
    if (typist.joinable()) typist.join();
    ASSERT_EQ(IDCANCEL, result) << "the field did not record the key through its hook";
    ASSERT_TRUE(FieldSpy::heldHookAtDestroy) << "the field no longer held the hook when it was destroyed";
    // Both statics are null before ReleaseLeftHook runs, so the field itself released the hook.
    EXPECT_EQ(nullptr, CWinHotkeyCtrl::s_hHook);
    EXPECT_EQ(nullptr, CWinHotkeyCtrl::s_pFocused);

    // A window of this thread, in front with the focus, gets the next key.
    kit::UniqueWindow edit(::CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 80,
                                             nullptr, nullptr, nullptr, nullptr));
    // A top-level EDIT window of this thread; its keys arrive only while PumpUntil pumps messages.
    ASSERT_TRUE(edit);
    ::SetForegroundWindow(edit.get());
    ::SetFocus(edit.get());
    // Foreground and focus changes take effect through messages, so the test pumps for up to 10
    // seconds until both hold.
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == edit.get() && ::GetFocus() == edit.get(); }, 10000));
    typist = std::thread([] { Inject({{'Q', false}, {'Q', true}}); });
    // The 'Q' key without Shift types a lower-case "q"; it reaches the edit only if no hook is
    // still swallowing keys.
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit.get()) == L"q"; }, 10000)) << "the key did not reach the window";
    typist.join();
}

TEST(HotkeyField, KeyMenuItemsAndMarks) {
    Options o;
    // 0x74 is VK_F5, with the Ctrl bit 0x200 and the Shift bit 0x400, and no run-time bit.
    o.hotkey1 = 0x674;  // Ctrl + Shift + F5
    SettingsDialog dlg(o.Fields());
    dlg.steps = {
        [](SettingsDialog& d) {
            // Builds the field's key menu directly, without showing it; UniqueMenu owns the
            // handle.
            kit::UniqueMenu menu(d.m_hotkey1.BuildKeyMenu());
            // Ten top-level items; the first three are popups whose titles and item counts are
            // checked below.
            EXPECT_EQ(10, ::GetMenuItemCount(menu.get()));
            const int subCounts[] = {18, 16, 24};
            const wchar_t* titles[] = {L"Multimedia", L"Standard", L"Functionality"};
            for (int i = 0; i < 3; ++i) {
                wchar_t text[64] = {};
                ::GetMenuStringW(menu.get(), i, text, 64, MF_BYPOSITION);
                EXPECT_EQ(std::wstring(titles[i]), text);
                EXPECT_EQ(subCounts[i], ::GetMenuItemCount(::GetSubMenu(menu.get(), i)));
            }
            wchar_t text[64] = {};
            ::GetMenuStringW(::GetSubMenu(menu.get(), 1), 7, text, 64, MF_BYPOSITION);
            // Position 7 of the Standard popup is Space.
            EXPECT_EQ(std::wstring(L"Space"), text);
            // MF_BYCOMMAND also searches the popups. Ids 17 and 16 match VK_CONTROL and VK_SHIFT,
            // which are checked for this Ctrl + Shift hotkey, while 91 (VK_LWIN) is not; 256 is
            // the None item, left unchecked because a key is set.
            EXPECT_FALSE(::GetMenuState(menu.get(), 91, MF_BYCOMMAND) & MF_CHECKED);
            EXPECT_TRUE(::GetMenuState(menu.get(), 17, MF_BYCOMMAND) & MF_CHECKED);
            EXPECT_TRUE(::GetMenuState(menu.get(), 16, MF_BYCOMMAND) & MF_CHECKED);
            EXPECT_FALSE(::GetMenuState(menu.get(), 256, MF_BYCOMMAND) & MF_CHECKED);
            ::GetMenuStringW(menu.get(), 256, text, 64, MF_BYCOMMAND);
            EXPECT_EQ(std::wstring(L"None"), text);
            return true;
        },
        SettingsDialog::Press(IDCANCEL),
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// The key menu of a field without the focus, chosen with the mouse as the
// user would: the choice applies and the field takes the focus.
TEST(HotkeyField, KeyMenuChoiceAppliesAndFocusesTheField) {
    Options o;
    // VK_F5 with no modifier bits.
    o.hotkey2 = VK_F5;
    SettingsDialog dlg(o.Fields());
    std::thread clicker;
    dlg.steps = {
        [](SettingsDialog& d) {
            // The field starts without the focus, so the final step shows that choosing from the
            // menu moves it there.
            EXPECT_NE(::GetFocus(), d.m_hotkey2.hwnd());
            RECT rc;
            ::GetWindowRect(d.m_hotkey2.hwnd(), &rc);
            ::PostMessageW(d.m_hotkey2.hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.m_hotkey2.hwnd()),
                           MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
            // WM_CONTEXTMENU, with the screen point at the field's centre, opens the key menu,
            // which runs its own modal loop.
            return true;
        },
        // Runs from the menu's own loop, which still delivers the timer.
        [&clicker](SettingsDialog&) {
            // #32768 is the system class of popup menu windows; the step returns false and is
            // tried again until the menu is visible.
            HWND popup = ::FindWindowW(L"#32768", nullptr);
            if (!popup || !::IsWindowVisible(popup)) return false;
            // MN_GETHMENU returns the menu shown by that popup window, so its item rectangles can
            // be found.
            auto menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
            RECT item{};
            if (!menu || !::GetMenuItemRect(nullptr, menu, 4, &item)) return false;  // "Win + "
            const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            // The click comes from another thread because this thread must stay inside the menu's
            // loop to handle it.
            clicker = std::thread([at] {
                INPUT in[3] = {};
                for (INPUT& i : in) {
                    i.type = INPUT_MOUSE;
                    // Absolute mouse coordinates span 0 to 65535 across the primary screen: x =
                    // 960 on a 1920-pixel-wide screen gives 960 * 65535 / 1919 = 32784.
                    i.mi.dx = at.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
                    i.mi.dy = at.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
                    i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
                }
                // All three inputs move to the point; the second also presses the left button and
                // the third releases it.
                in[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
                in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
                ::SendInput(3, in, sizeof(INPUT));
            });
            return true;
        },
        [](SettingsDialog& d) {
            // Choosing "Win + " keeps F5 and adds the Win modifier, and the field must also hold
            // the focus and be registered as the focused field.
            return TextOf(d.m_hotkey2.hwnd()) == L"Win + F5" && ::GetFocus() == d.m_hotkey2.hwnd() &&
                   CWinHotkeyCtrl::s_pFocused == &d.m_hotkey2;
        },
        SettingsDialog::Press(IDOK),
    };
    const INT_PTR result = dlg.DoModal();
    if (clicker.joinable()) clicker.join();
    EXPECT_EQ(IDOK, result) << "the menu was not chosen or the field did not take the focus";
    // 0x874 is VK_F5 (0x74) with the Win bit 0x800.
    EXPECT_EQ(0x874u, o.hotkey2);
}

// Counts the pixels of the back buffer that are not black.
int LitPixels(CCompatibleDC& dc, RECT rc) {
    // Reads each pixel with GetPixel; only the 24 colour bits are compared, and rc's right and
    // bottom edges are excluded.
    int lit = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if ((::GetPixel(dc, x, y) & 0xFFFFFF) != 0) ++lit;
    return lit;
}

TEST(AnimatedConsole, TypesIntoTheBackBufferOnlyWhileVisible) {
    Options o;
    SettingsDialog dlg(o.Fields());
    dlg.steps = {
        [](SettingsDialog& d) {
            // Runs on the first tick after the dialog opens, so the console's font metrics and
            // back buffer already exist.
            CAnimatedConsole& c = d.m_console;
            EXPECT_GT(c.CharWidth(), 0);
            EXPECT_GT(c.LineHeight(), 0);
            EXPECT_NE(nullptr, c.BackBuffer());
            // The about text starts with its first line at once.
            return c.Script().m_nPos > 10 && ::IsWindowVisible(c.hwnd());
        },
        [](SettingsDialog& d) {
            CAnimatedConsole& c = d.m_console;
            CCompatibleDC& back = *c.BackBuffer();
            // The first line is drawn below a 10-pixel top margin, so the test looks at one line
            // height from y = 10, between x = 10 and x = 199.
            EXPECT_GT(LitPixels(back, {10, 10, 200, 10 + c.LineHeight()}), 0) << "the first line is drawn";
            EXPECT_EQ(0, LitPixels(back, {0, 0, back.m_nWidth, 10})) << "the top margin stays black";
            ::ShowWindow(c.hwnd(), SW_HIDE);
            // Sending WM_TIMER directly runs one console tick right away instead of waiting for
            // the console's own timer.
            const int pos = c.Script().m_nPos;
            ::SendMessageW(c.hwnd(), WM_TIMER, CAnimatedConsole::TIMER_CONSOLE, 0);
            EXPECT_EQ(pos, c.Script().m_nPos) << "a hidden console does not advance";
            ::ShowWindow(c.hwnd(), SW_SHOW);
            ::SendMessageW(c.hwnd(), WM_TIMER, CAnimatedConsole::TIMER_CONSOLE, 0);
            // Shown again, the same tick moves the script position on.
            EXPECT_NE(pos, c.Script().m_nPos);
            return true;
        },
        SettingsDialog::Press(IDCANCEL),
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// What the error dialog's list shows: each row's two column texts, both column widths and the
// list's client width.
struct ErrorDialogResult {
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    int column0 = 0, column1 = 0, listWidth = 0;
};

using ErrorDialog = Scripted<CHkErrorDlg>;

// Copies each row's two column texts, each one up to 63 characters long.
ErrorDialogResult ReadList(ErrorDialog& d) {
    ErrorDialogResult r;
    HWND list = d.m_listHotkeys;
    const int n = ListView_GetItemCount(list);
    for (int i = 0; i < n; ++i) {
        wchar_t a[64] = {}, b[64] = {};
        ListView_GetItemText(list, i, 0, a, 64);
        ListView_GetItemText(list, i, 1, b, 64);
        r.rows.emplace_back(a, b);
    }
    r.column0 = ListView_GetColumnWidth(list, 0);
    r.column1 = ListView_GetColumnWidth(list, 1);
    RECT rc;
    ::GetClientRect(list, &rc);
    // A client rectangle's left edge is 0, so its right edge is the client width.
    r.listWidth = rc.right;
    return r;
}

// Only hotkeys marked HOTKEY_FAILED get a row: in the first case hotkey 1 is registered and is
// left out.
TEST(HotkeyErrorDialog, OneRowPerFailedHotkey) {
    struct Case {
        DWORD word1, word2;
        std::vector<std::pair<std::wstring, std::wstring>> rows;
    };
    const Case cases[] = {
        {qv::HOTKEY_REGISTERED | 0x241, qv::HOTKEY_FAILED | 0x64B, {{L"Hotkey 2", L"Ctrl + Shift + K"}}},
        {qv::HOTKEY_FAILED | 0x241, qv::HOTKEY_FAILED | 0x870, {{L"Hotkey 1", L"Ctrl + A"}, {L"Hotkey 2", L"Win + F1"}}},
    };
    for (const Case& c : cases) {
        DWORD flags = qv::FLAGS_DEFAULT;
        // flags is passed by reference; showing the dialog and pressing OK must leave it
        // unchanged.
        ErrorDialog dlg(c.word1, c.word2, flags);
        ErrorDialogResult seen;
        dlg.steps = {[&seen](ErrorDialog& d) {
                         seen = ReadList(d);
                         return true;
                     },
                     ErrorDialog::Press(IDOK)};
        // The return value is ignored; only what the list showed is checked.
        dlg.DoModal();
        EXPECT_EQ(c.rows, seen.rows);
        // At the default DPI the first column is 140 pixels wide, and the second fills the rest of
        // the client width.
        EXPECT_EQ(140, seen.column0);
        EXPECT_EQ(seen.listWidth - 140, seen.column1);
        EXPECT_EQ(qv::FLAGS_DEFAULT, flags);
    }
}

TEST(HotkeyErrorDialog, ColumnScalesWithTheDpi) {
    // 144 DPI is 150 % of 96, so the 140-pixel column becomes 210.
    kit::SetDpiForTesting(144, 144);
    DWORD flags = 0;
    ErrorDialog dlg(qv::HOTKEY_FAILED | 0x241, 0, flags);
    ErrorDialogResult seen;
    dlg.steps = {[&seen](ErrorDialog& d) {
                     seen = ReadList(d);
                     return true;
                 },
                 ErrorDialog::Press(IDOK)};
    dlg.DoModal();
    // Reset right after DoModal, so that later tests run at the default DPI.
    kit::SetDpiForTesting(0, 0);
    EXPECT_EQ(210, seen.column0);
    EXPECT_EQ(seen.listWidth - 210, seen.column1);
}

TEST(HotkeyErrorDialog, CheckBoxSetsTheFlagAtOnce) {
    struct Case {
        int clicks;
        bool set;
    };
    // One click sets the flag and a second click clears it again.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        DWORD flags = qv::FLAGS_DEFAULT;
        ErrorDialog dlg(qv::HOTKEY_FAILED | 0x241, 0, flags);
        bool setBeforeClosing = false;
        dlg.steps = {[&c](ErrorDialog& d) {
                         // BM_CLICK is sent and handled before SendMessageW returns, so every
                         // click has taken effect before the next step reads the flag.
                         for (int i = 0; i < c.clicks; ++i) ::SendMessageW(d.Item(IDC_DONT_SHOW), BM_CLICK, 0, 0);
                         return true;
                     },
                     [&](ErrorDialog&) {
                         // Read while the dialog is still open, showing that each click writes the
                         // flag at once, not when the dialog closes.
                         setBeforeClosing = (flags & qv::FLAG_NO_HOTKEY_ERROR) != 0;
                         return true;
                     },
                     ErrorDialog::Press(IDCANCEL)};  // Esc
        dlg.DoModal();
        EXPECT_EQ(c.set, setBeforeClosing);
        EXPECT_EQ(c.set, (flags & qv::FLAG_NO_HOTKEY_ERROR) != 0);
        // No other bit changes.
        EXPECT_EQ(qv::FLAGS_DEFAULT, flags & ~qv::FLAG_NO_HOTKEY_ERROR);
    }
}

}  // namespace
