// Runs a real modal dialog and acts on it from inside its own loop: each step
// is tried every 20 ms until it reports done, then the next one; a dialog
// that is still open after 10 seconds ends with -2.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

template <typename D>
class Scripted : public D {
public:
    template <typename... Args>
    explicit Scripted(Args&&... args) : D(std::forward<Args>(args)...) {}

    using Step = std::function<bool(Scripted&)>;
    std::vector<Step> steps;
    size_t doneSteps = 0;

    // A step that presses a button of the dialog as a click would.
    static Step Press(int id) {
        return [id](Scripted& d) {
            ::PostMessageW(d.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.Item(id)));
            return true;
        };
    }

protected:
    static constexpr UINT_PTR kTimer = 0x7E57;
    static constexpr UINT_PTR kWatchdog = 0x7E58;

    BOOL OnInitDialog() override {
        const BOOL result = D::OnInitDialog();
        ::SetTimer(this->hwnd(), kTimer, 20, nullptr);
        ::SetTimer(this->hwnd(), kWatchdog, 10000, nullptr);
        return result;
    }
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (msg == WM_TIMER && wParam == kWatchdog) {
            this->EndDialog(-2);
            return true;
        }
        if (msg == WM_TIMER && wParam == kTimer) {
            while (doneSteps < steps.size() && steps[doneSteps](*this)) ++doneSteps;
            return true;
        }
        return D::HandleMessage(msg, wParam, lParam, result);
    }
};
