// Update regions: what each window still has to paint, and the paint messages they make.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// What an invalidation asks besides the client area: WM_ERASEBKGND before the paint, the
// frame, and the children whatever their parent's WS_CLIPCHILDREN.
enum class Erase : uint8_t { No, Yes };
enum class Frame : uint8_t { No, Yes };
enum class Children : uint8_t { No, Yes };

// screen_area in screen coordinates.
void invalidate(Window& w, const gdi::Region& screen_area, Erase erase, Frame frame, Children children);
// Whatever of screen_area any window shows is to be painted again; with a surface given, only
// the windows that draw on it.
void invalidate_screen(const gdi::Region& screen_area, const gdi::Surface* on = nullptr);
void invalidate_all(Window& w);   // whole window and its children, with erase and frame
void validate(Window& w, const gdi::Region* screen_area);   // nullptr: all of it
bool needs_paint(const Window& w);
// The next window whose client area is to be painted, in paint order (parents first), drawing
// on the way the frames owed by windows that have nothing else to paint.
Window* find_window_to_paint(HWND filter);

}  // namespace user
