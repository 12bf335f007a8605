// Window placement inside USER: z-order among siblings, moving with the children, showing.
#pragma once

#include <cstdint>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// Moves a window and its children; sends WM_NCCALCSIZE for the new client area.
void place_window(Window& w, const gdi::Rect& window_rect);
void link_in_z_order(Window& w, HWND after);   // after: HWND_TOP, HWND_BOTTOM or a sibling
void unlink_from_parent(Window& w);
void bring_to_top(Window& w);   // owned windows come along, in front of their owner
// WM_SIZE with the client area's size, WM_MOVE with its corner counted from the parent's
// client corner; nothing for a stale handle.
void send_size(HWND hwnd);
void send_move(HWND hwnd);
// Shows the window (WM_SHOWWINDOW first) and, for a top-level, activates it when asked.
enum class Activate : uint8_t { No, Yes };
void show(Window& w, Activate activate);
void hide(Window& w);   // focus, activation and capture leave it first

}  // namespace user
