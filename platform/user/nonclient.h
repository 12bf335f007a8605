// Non-client areas: frame geometry from the styles, hit testing, the Windows 3.1 frames and
// the caption bar's contents.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// The client rectangle the frame of these styles leaves inside window_rect.
gdi::Rect client_from_window(DWORD style, DWORD ex_style, const gdi::Rect& window_rect);
LRESULT hit_test(Window& w, POINT screen_pt);
// The system-menu box on the caption, in screen coordinates; empty without caption or box.
gdi::Rect system_menu_box(const Window& w);
void draw_frame(Window& w, bool active);
// The frame as it was last drawn, again: DefWindowProc's WM_NCPAINT.
void paint_nonclient(HWND hwnd);
// The system-menu box and the title on the caption bar; rect is the bar in window-DC
// coordinates, its background already painted.
void paint_caption(HWND hwnd, HDC window_dc, const RECT& rect, bool active);

}  // namespace user
