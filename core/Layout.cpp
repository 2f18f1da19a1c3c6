#include "core/Layout.h"

#include "core/Int32.h"
#include "core/Options.h"

namespace qv {

WindowSizeResult ComputeWindowSize(const WindowSizeInput& in) {
    const int32_t ws = in.screenWidth;
    const int32_t hs = in.screenHeight;
    WindowSizeResult out;

    if (in.flags & FLAG_FULL_SCREEN) {
        out.width = ws;
        out.height = hs;
        return out;
    }

    const int32_t k = (in.flags & FLAG_SIZE_LARGE) ? 4 : (in.flags & FLAG_SIZE_MEDIUM) ? 3 : 2;
    const int32_t ph = Div(Mul(k, hs), 7);
    int32_t pw = Div(Mul(ws, ph), hs);
    for (const Rect& m : in.monitors) {
        const int32_t w = Div(Mul(m.Width(), ph), m.Height());
        if (w > pw) pw = w;
    }

    const int32_t cw = in.closeButton.cx;
    const int32_t ch = in.closeButton.cy;
    const int32_t th = in.titleHeight;
    out.width = Wrap(int64_t{in.panelRight} + Mul(2, Div(cw, 3)) + pw);
    out.height = Wrap(ph + int64_t{Mul(2, Wrap(int64_t{Div(Mul(5, th), 3)} + ch))});
    out.x = Div(Wrap(int64_t{ws} - out.width), 2);
    out.y = Div(Wrap(int64_t{hs} - out.height), 2);
    out.shadow = (in.flags & FLAG_SHADOW) != 0;
    out.previewWidth = pw;
    out.previewHeight = ph;
    return out;
}

LayoutResult ComputeLayout(const LayoutInput& in) {
    const int32_t cwClient = in.client.cx;
    const int32_t chClient = in.client.cy;
    const int32_t mw = in.monitor.Width();
    const int32_t mh = in.monitor.Height();
    LayoutResult out;

    // Left column: buttons keep their left edges and widths; the Full Screen
    // button sits as far above the bottom as the Menu button is from the
    // left, and Settings keeps the template's gap above it.
    const int32_t bh = Div(Mul(9, in.menu.Width()), 10);
    out.menu = in.menu;
    out.menu.bottom = Wrap(int64_t{in.menu.top} + bh);

    out.fullScreen = in.fullScreen;
    out.fullScreen.bottom = Wrap(int64_t{chClient} - in.menu.left);
    out.fullScreen.top = Wrap(int64_t{out.fullScreen.bottom} - bh);

    const int32_t gap = Wrap(int64_t{in.fullScreen.top} - in.settings.bottom);
    out.settings = in.settings;
    out.settings.bottom = Wrap(int64_t{out.fullScreen.top} - gap);
    out.settings.top = Wrap(int64_t{out.settings.bottom} - bh);

    out.taskPanel = in.taskPanel;
    out.taskPanel.top = 0;
    out.taskPanel.bottom = chClient;

    // The free area right of the panel, less room for the title above and
    // the task buttons below.
    const int32_t closeW = in.close.Width();
    const int32_t closeH = in.close.Height();
    const int32_t th = in.title.Height();
    const int32_t pr = in.taskPanel.right;
    const int32_t aw = Wrap(int64_t{cwClient} - Mul(2, Div(closeW, 3)) - pr);
    const int32_t ah = Wrap(int64_t{chClient} - Mul(2, Div(Mul(4, th), 3)) - Mul(2, closeH));

    // Equality takes the second branch, where pw then comes out as AW.
    int32_t pw;
    int32_t ph;
    if (Mul(mw, ah) > Mul(mh, aw)) {
        pw = aw;
        ph = Div(Mul(mh, aw), mw);
    } else {
        ph = ah;
        pw = Div(Mul(mw, ah), mh);
    }
    if (pw < 1 || ph < 1) {
        pw = 0;
        ph = 0;
    }
    out.previewSize = {pw, ph};

    Rect& p = out.preview;
    p.left = Div(Wrap(int64_t{cwClient} + pr - pw), 2);
    p.right = Wrap(int64_t{p.left} + pw);
    p.top = Div(Wrap(int64_t{chClient} - ph), 2);
    p.bottom = Wrap(int64_t{p.top} + ph);

    Rect& b = out.border;
    b.left = Wrap(int64_t{p.left} - in.scaleX2);
    b.right = Wrap(int64_t{p.right} + in.scaleX2);
    b.top = Wrap(int64_t{p.top} - in.scaleY2);
    b.bottom = Wrap(int64_t{p.bottom} + in.scaleY2);

    const int32_t g = Div(Mul(2, th), 3);
    out.title.left = b.left;
    out.title.right = b.right;
    out.title.bottom = Wrap(int64_t{b.top} - Div(g, 2));
    out.title.top = Wrap(int64_t{out.title.bottom} - th);

    // The group from Close's left edge to Run's right edge is centred under
    // the border, keeping the buttons' sizes and spacing.
    const int32_t dx = Div(Wrap(int64_t{b.left} + b.right - in.close.left - in.run.right), 2);
    const int32_t buttonTop = Wrap(int64_t{b.bottom} + g);
    auto place = [&](const Rect& r) {
        Rect moved;
        moved.left = Wrap(int64_t{r.left} + dx);
        moved.top = buttonTop;
        moved.right = Wrap(int64_t{moved.left} + r.Width());
        moved.bottom = Wrap(int64_t{moved.top} + r.Height());
        return moved;
    };
    out.close = place(in.close);
    out.terminate = place(in.terminate);
    out.run = place(in.run);
    return out;
}

}  // namespace qv
