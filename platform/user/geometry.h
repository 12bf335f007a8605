// Rectangles between the API's 16-bit RECT and the pixel rectangles inside, and the screen.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

gdi::Rect to_rect(const RECT& r);
RECT to_RECT(const gdi::Rect& r);
gdi::Rect screen_bounds();   // the display's screen; 640x480 without a display

}  // namespace user
