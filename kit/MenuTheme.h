// Popup menus in the paint theme's colours (kit/Theme.h): while a scope is
// alive, the items of a popup and of its submenus are drawn by the window
// layer for their owner window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Handle.h"

namespace kit {

class ThemedMenuScope {
public:
    // Makes every item of popup (and its submenus) owner-drawn for owner.
    ThemedMenuScope(HWND owner, HMENU popup);
    ~ThemedMenuScope();
    ThemedMenuScope(const ThemedMenuScope&) = delete;
    ThemedMenuScope& operator=(const ThemedMenuScope&) = delete;

    struct ItemData;

private:
    void Prepare(HMENU menu);
    bool Owns(ULONG_PTR data) const;
    void Measure(MEASUREITEMSTRUCT* mis);
    void Draw(const DRAWITEMSTRUCT* dis);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR ref);

    HWND m_owner;
    bool m_subclassed = false;
    std::vector<std::unique_ptr<ItemData>> m_items;
    UniqueBrush m_background;
    UniqueFont m_font;
    UniqueFont m_boldFont;
};

}  // namespace kit
