// The switcher's task list: the kit's task panel with the wheel left to the
// switcher (its mouse hook selects tasks) and a double click that always
// tells the owner, on an item or on the empty area below the items.
#pragma once

#include "kit/TaskPanel.h"

class CMyTaskPanel : public kit::TaskPanel {
protected:
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override;
    void OnLButtonDblClk(UINT nFlags, POINT point) override;
};
