// The dialog base: modal loop, dispatch to handlers, default processing and
// the first-idle show that a derived dialog can veto.
#include <gtest/gtest.h>

#include <vector>

#include "kit/Dialog.h"

namespace {

// A small in-memory template: one popup dialog with one OK button.
std::vector<WORD> MakeTemplate() {
    std::vector<WORD> t;
    auto dword = [&t](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    dword(WS_POPUP | DS_SETFONT);  // style
    dword(0);                      // extended style
    t.push_back(1);                // controls
    t.push_back(0);
    t.push_back(0);
    t.push_back(100);
    t.push_back(50);
    t.push_back(0);  // no menu
    t.push_back(0);  // default class
    t.push_back(0);  // no title
    t.push_back(8);  // font size
    for (wchar_t c : std::wstring(L"Tahoma")) t.push_back(c);
    t.push_back(0);
    if (t.size() % 2) t.push_back(0);  // DWORD alignment
    dword(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
    dword(0);
    t.push_back(5);
    t.push_back(5);
    t.push_back(40);
    t.push_back(14);
    t.push_back(IDOK);
    t.push_back(0xFFFF);
    t.push_back(0x0080);  // button class
    t.push_back(0);       // no text
    t.push_back(0);       // no creation data
    return t;
}

class TestDialog : public kit::Dialog {
public:
    explicit TestDialog(const DLGTEMPLATE* t) : kit::Dialog(t) {}

    bool initialized = false;
    bool vetoShow = false;
    bool sawShowAttempt = false;
    int okCount = 0;
    std::vector<UINT> keys;
    bool defaultRanFirst = false;

protected:
    BOOL OnInitDialog() override {
        initialized = hwnd() != nullptr;
        // The script runs once the loop has tried to show the window (below);
        // this later tick only ends a dialog that was never shown. Set here at
        // 10 ms, it raced the first idle on a slow dialog creation.
        ::SetTimer(hwnd(), 1, 2000, nullptr);
        return TRUE;
    }
    void OnOK() override { ++okCount; }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) {
            keys.push_back(static_cast<UINT>(msg->wParam));
            return TRUE;
        }
        return kit::Dialog::PreTranslateMessage(msg);
    }
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (msg == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if ((pos->flags & SWP_SHOWWINDOW) && !sawShowAttempt) {
                sawShowAttempt = true;
                ::SetTimer(hwnd(), 1, 10, nullptr);
            }
            if (vetoShow) pos->flags &= ~SWP_SHOWWINDOW;
            Default();
            return true;
        }
        if (msg == WM_SETTEXT) {
            // Default first: the text is already set when we look.
            Default();
            wchar_t buf[16] = {};
            ::GetWindowTextW(hwnd(), buf, 16);
            defaultRanFirst = std::wstring(buf) == reinterpret_cast<LPCWSTR>(lParam);
            result = TRUE;
            return true;
        }
        if (msg == WM_TIMER) {
            ::KillTimer(hwnd(), 1);
            ::SetWindowTextW(hwnd(), L"abc");
            ::PostMessageW(hwnd(), WM_KEYDOWN, 'Q', 0);
            ::SendMessageW(hwnd(), WM_COMMAND, IDOK, 0);
            ::PostMessageW(hwnd(), WM_CLOSE, 0, 0);  // the system turns it into IDCANCEL
            return true;
        }
        return kit::Dialog::HandleMessage(msg, wParam, lParam, result);
    }
};

}  // namespace

TEST(Dialog, RunsModalLoopDispatchesAndEndsOnCancel) {
    auto tmpl = MakeTemplate();
    TestDialog dlg(reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()));
    dlg.vetoShow = true;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(dlg.initialized);
    EXPECT_TRUE(dlg.sawShowAttempt);
    EXPECT_EQ(1, dlg.okCount);
    EXPECT_EQ(std::vector<UINT>{'Q'}, dlg.keys);
    EXPECT_TRUE(dlg.defaultRanFirst);
    EXPECT_EQ(nullptr, dlg.hwnd());
}

TEST(Dialog, MissingTemplateFailsWithoutWindow) {
    kit::Dialog dlg(static_cast<UINT>(65000));
    EXPECT_EQ(-1, dlg.DoModal());
}
