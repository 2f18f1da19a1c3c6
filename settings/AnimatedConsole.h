// A static control that types a text onto a black screen like a console, one
// step every 100 ms, with an underscore cursor after the last character. The
// text and its escape codes are interpreted by qv::ConsoleScript; this side
// draws each step once into a back buffer and paints by copying it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/ConsoleScript.h"
#include "kit/CompatibleDC.h"
#include "kit/Control.h"
#include "kit/Handle.h"

class CAnimatedConsole : public kit::Control, private qv::IConsoleSurface {
public:
    static constexpr UINT_PTR TIMER_CONSOLE = 1;

    // Replaces the text; the position and the colour stay. Call Init after.
    void SetText(std::wstring text) { m_script.SetText(std::move(text)); }
    const std::wstring& Text() const { return m_script.Text(); }

    // (Re)builds the font, the metrics, the back buffer and the timer.
    void Init();
    // One tick of the text, drawn into the back buffer.
    void Step();

    const qv::ConsoleScript& Script() const { return m_script; }
    CCompatibleDC* BackBuffer() const { return m_pBackBuffer.get(); }
    int CharWidth() const { return m_cxChar; }
    int LineHeight() const { return m_cyLine; }

protected:
    void PreSubclassWindow() override;
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void DrawItem(const DRAWITEMSTRUCT& item);
    void DrawChar(HDC dc, wchar_t ch, int col, int row, COLORREF color);
    void FillBack(HDC dc, int left, int top, int right, int bottom);

    // qv::IConsoleSurface, on the back buffer.
    void DrawChar(wchar_t ch, int col, int row, uint32_t color) override;
    void ScrollUp(int lastRow) override;
    void Clear() override;

    int m_cxChar = 0;
    int m_cyLine = 0;
    int m_cxClient = 0;
    int m_cyClient = 0;
    std::unique_ptr<CCompatibleDC> m_pBackBuffer;
    qv::ConsoleScript m_script;
    HBRUSH m_brBack = nullptr;  // the stock black brush, never deleted
    kit::UniqueFont m_font;
};
