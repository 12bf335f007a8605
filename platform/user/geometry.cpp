// Rectangles between the API's 16-bit RECT and the pixel rectangles inside, and the screen.
#include "geometry.h"

#include "platform/display/display.h"

namespace user {

gdi::Rect to_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT to_RECT(const gdi::Rect& r)
{
    return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
            static_cast<int16_t>(r.bottom)};
}

gdi::Rect screen_bounds()
{
    if (display::Display* d = display::current())
        return d->screen().bounds();
    return {0, 0, 640, 480};
}

}  // namespace user
