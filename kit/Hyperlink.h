// A static control shown as a web link: underlined link-blue text, the hand
// cursor, and a click opens the address in the user's browser.
#pragma once

#include <string>

#include "kit/Control.h"
#include "kit/Handle.h"

namespace kit {

class Hyperlink : public Control {
public:
    void SetURL(std::wstring url) { m_url = std::move(url); }
    const std::wstring& URL() const { return m_url; }

protected:
    void PreSubclassWindow() override;
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnPaint();
    void Open();

    std::wstring m_url;
    UniqueFont m_underlined;
    HFONT m_underlinedFrom = nullptr;
};

}  // namespace kit
