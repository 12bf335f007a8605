// The desktop window: the root of all top-levels, showing the picture the screen had at start.
#include "desktop.h"

#include "platform/display/display.h"
#include "colours.h"
#include "gdi_view.h"
#include "geometry.h"

namespace user {

namespace {

LRESULT paint_desktop_picture(HDC hdc)
{
    display::Display* d = display::current();
    if (!d) {
        const gdi::Rect s = screen_bounds();
        const RECT rc = to_RECT(s);
        FillRect(hdc, &rc, system_brush(COLOR_BACKGROUND));
        return 1;
    }
    // The picture is only read: a DC on it is the source of one copy.
    gdi::Surface& picture = const_cast<gdi::Surface&>(d->desktop());
    const HDC src = gdi::create_dc(&picture, {0, 0}, gdi::Region(picture.bounds()), 0);
    if (!src)
        return 0;
    BitBlt(hdc, 0, 0, picture.width(), picture.height(), src, 0, 0, SRCCOPY);
    gdi::delete_dc(src);
    return 1;
}

}  // namespace

LRESULT CALLBACK desktop_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND)
        return paint_desktop_picture(wParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace user
