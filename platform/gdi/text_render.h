// Putting realised glyphs on a surface: a run of Windows-1252 text in one colour, clipped.
#pragma once

#include <cstdint>
#include <string_view>

#include "font.h"
#include "region.h"
#include "surface.h"

namespace gdi {

// Where text goes, in surface coordinates: the run's origin is already device + origin.
struct TextTarget {
    Surface* surface = nullptr;
    const Region* clip = nullptr;   // nullptr: the whole surface
};

// Draws text with its cell's top-left corner at (x, y); dx, when given, holds each
// character's advance instead of the font's. Returns the run's width. Underline and strike-out
// of the font are drawn along. Colours are XRGB pixels.
int draw_text_run(const TextTarget& target, int x, int y, const Font& font, std::string_view text,
                  uint32_t colour, const int16_t* dx = nullptr);

// Fills r (surface coordinates) with colour within the target's clip.
void fill_rect_clipped(const TextTarget& target, const Rect& r, uint32_t colour);

}  // namespace gdi
