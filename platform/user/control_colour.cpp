// WM_CTLCOLOR sent as Windows 3.1 sends it: the control's DC in wParam, the control and the kind
// in lParam, to the parent, whose answer is the brush; the DC keeps the colours it set.
#include "control_colour.h"

#include "gdi_view.h"
#include "send.h"
#include "window.h"

namespace user {

ControlColours control_colours(HWND ctl, HDC hdc, WORD kind)
{
    Window* w = find_window(ctl);
    Window* asked = w && w->is_child() ? parent_of(*w) : w;
    const LPARAM lParam = MAKELONG(ctl, kind);
    HBRUSH brush = asked ? static_cast<HBRUSH>(send(*asked, WM_CTLCOLOR, hdc, lParam)) : HBRUSH(0);
    LOGBRUSH lb{};
    if (!brush || GetObject(brush, sizeof lb, &lb) != sizeof lb) {
        brush = static_cast<HBRUSH>(DefWindowProc(asked ? asked->hwnd : ctl, WM_CTLCOLOR, hdc, lParam));
        GetObject(brush, sizeof lb, &lb);
    }
    ControlColours c;
    c.brush = brush;
    c.text = GetTextColor(hdc);
    c.bk = GetBkColor(hdc);
    c.opaque = GetBkMode(hdc) == OPAQUE;
    c.brush_colour = lb.lbColor;
    return c;
}

}  // namespace user
