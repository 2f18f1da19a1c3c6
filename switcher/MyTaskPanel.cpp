#include "switcher/MyTaskPanel.h"

#include "core/Options.h"

BOOL CMyTaskPanel::OnMouseWheel(UINT nFlags, short zDelta, POINT pt) {
    // The wheel selects tasks through the switcher's mouse hook; in the panel
    // it neither scrolls nor reaches the parent.
    return FALSE;
}

void CMyTaskPanel::OnLButtonDblClk(UINT nFlags, POINT point) {
    kit::TaskPanel::OnLButtonDown(nFlags, point);
    // Only a task row counts, and only the one that the press landed on: a
    // double click anywhere else means "the panel itself" (item NULL).
    Item* pressed = GetPressedItem();
    Item* item = (pressed && pressed == HitTest(point) && !pressed->IsGroup()) ? pressed : nullptr;
    Notify(qv::PANEL_DOUBLE_CLICK, item);
}
