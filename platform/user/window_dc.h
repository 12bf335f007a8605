// The DCs USER hands out for windows (GetDC, GetWindowDC, BeginPaint), kept in step with them.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"
#include "gdi_view.h"

namespace user {

// What a DC is for: GetDC and GetWindowDC, or BeginPaint.
enum class DcUse : uint8_t { Common, Paint };

// A DC on the area of the window, its origin at the area's corner, clipped to its visible
// region and, for painting, to paint_area (screen coordinates). 0 for a stale handle or
// without a surface; hwnd 0 is the whole screen.
HDC make_dc(HWND hwnd, Area area, DcUse use, const gdi::Region& paint_area = {});
// Frees a DC that make_dc made for that use; false when it did not.
bool release_dc(HDC hdc, DcUse use);
// Tells every DC handed out where its window is now.
void refresh_dcs();
void release_window_dcs(HWND hwnd);

}  // namespace user
