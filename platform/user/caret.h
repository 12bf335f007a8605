// The system caret inside USER: what painting, DefWindowProc and window destruction tell it.
#pragma once

#include "platform/api/windows.h"

namespace user {

// BeginPaint takes the caret off its window while the window paints; EndPaint puts it back.
void caret_paint_begins(HWND hwnd);
void caret_paint_ends(HWND hwnd);
// DefWindowProc's WM_SYSTIMER: the caret's blink, when id is its timer.
void caret_timer(HWND hwnd, UINT id);
// Shown now, a whole blink before it goes off: an edit field's caret after a key or a click.
void caret_show_now();
// The caret goes with its window.
void caret_window_destroyed(HWND hwnd);

}  // namespace user
