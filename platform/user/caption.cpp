// The caption bar's contents in the Windows 3.1 look: the system-menu box at the left and the
// window's title centred in bold white on the caption colour.
#include <algorithm>

#include "colours.h"
#include "gdi_view.h"
#include "nonclient.h"
#include "painter.h"
#include "window.h"

namespace user {

void paint_caption(HWND hwnd, HDC window_dc, const RECT& rect, bool active)
{
    Window* w = find_window(hwnd);
    auto p = Painter::from_dc(window_dc);
    if (!w || !p)
        return;
    gdi::Rect bar{rect.left, rect.top, rect.right, rect.bottom};
    if (w->style & WS_SYSMENU) {
        // A square box as high as the bar, grey, with the "space bar" in it.
        const int side = bar.height();
        const gdi::Rect box{bar.left, bar.top, bar.left + side, bar.bottom};
        p->fill(box, sys_colour(COLOR_BTNFACE));
        p->vline(box.right, box.top, box.bottom, sys_colour(COLOR_WINDOWFRAME));
        const int bw = std::max(6, side * 2 / 3), bh = 3;
        const int bx = box.left + (side - bw) / 2, by = box.top + (side - bh) / 2;
        p->fill({bx + 1, by + 1, bx + bw + 1, by + bh + 1}, sys_colour(COLOR_BTNSHADOW));
        p->fill({bx, by, bx + bw, by + bh}, sys_colour(COLOR_WINDOW));
        p->frame({bx, by, bx + bw, by + bh}, sys_colour(COLOR_WINDOWFRAME));
        if (w->system_menu_open)
            p->invert(box);   // pressed
        bar.left = box.right + 1;
    }
    if (w->text.empty() || bar.empty())
        return;
    const gdi::Font& f = gdi::system_font();
    const gdi::TextLayout l = gdi::layout_text(f, w->text, bar.width(), bar.height(),
                                               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    p->clipped_to(bar).layout(bar, f, l, sys_colour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
}

}  // namespace user
