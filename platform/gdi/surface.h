// The surface leaf as GDI names it, and the one place where a COLORREF becomes a pixel.
#pragma once

#include <cstdint>

#include "platform/surface/surface.h"

namespace gdi {

using surface::Point;
using surface::Rect;
using surface::Surface;

// Pixels are 0x00RRGGBB; COLORREF (0x00BBGGRR) is converted where a colour enters GDI.
constexpr uint32_t xrgb_from_colorref(uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr uint32_t colorref_from_xrgb(uint32_t p)
{
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace gdi
