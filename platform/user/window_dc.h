// The DCs USER hands out for windows (GetDC, GetWindowDC, BeginPaint), kept in step with them.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// A DC on the window's client area (whole_window: the whole window, origin at its corner),
// clipped to its visible region and to paint_area (screen coordinates) when given. 0 for a
// stale handle or without a surface; hwnd 0 is the whole screen.
HDC make_dc(HWND hwnd, bool whole_window, const gdi::Region* paint_area);
// Frees a DC that make_dc made; false when it did not or it was made for another purpose.
bool release_dc(HDC hdc, bool paint);
// Tells every DC handed out where its window is now.
void refresh_dcs();
void release_window_dcs(HWND hwnd);

}  // namespace user
