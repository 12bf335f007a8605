// Pens and brushes as paint: what a DC's objects lay on runs and rectangles of its surface,
// clipped to the DC and reported as damage.
#pragma once

#include <cstdint>

#include "dc.h"
#include "span.h"

namespace gdi {

struct BrushPaint {
    enum class Kind { None, Solid, Hatch };
    Kind kind = Kind::None;
    uint32_t colour = 0;       // XRGB: the solid colour, or the hatch lines
    uint32_t back = 0;         // XRGB: between the hatch lines
    bool transparent = false;  // leave the pixels between hatch lines alone
    uint8_t rows[8] = {};      // hatch bits, bit 7 leftmost
    Point org;                 // surface point where the 8x8 pattern starts

    bool hatch_bit(int x, int y) const { return (rows[(y - org.y) & 7] >> (7 - ((x - org.x) & 7))) & 1; }
};

struct PenPaint {
    bool none = true;
    uint32_t colour = 0;   // XRGB
    int width = 1;         // device pixels
    int style = 0;         // PS_SOLID, PS_DASH ...: what a 1-pixel stroke dashes by
    bool inside_frame = false;
};

// The paint of a brush handle on this DC: hatch background from the DC's background colour
// and mode (opaque_background forces the colour, as block transfers do). Kind::None for a
// hollow brush or a stale handle.
BrushPaint brush_paint(const Dc& dc, HBRUSH brush, bool opaque_background = false);
// The DC's selected pen; none for PS_NULL.
PenPaint pen_paint(const Dc& dc);

// Brush over [x0, x1) of row y, already clipped.
void brush_run(const BrushPaint& b, uint32_t* row, int y, int x0, int x1, const Rop2& op);
// Brush over the surface rectangle r, clipped to the DC; marks the damage.
void fill_rect(Dc& dc, const Rect& r, const BrushPaint& b, const Rop2& op);
// A colour over [x0, x1) of row y, clipped to the DC; no damage marked (the caller marks its
// bounding box once).
inline void colour_run(Dc& dc, int y, int x0, int x1, uint32_t colour, const Rop2& op)
{
    uint32_t* row = dc.surface->row(y);
    for_clipped_rect(dc.clip, {x0, y, x1, y + 1},
                     [&](const Rect& p) { rop2_run(row + p.left, p.width(), colour, op); });
}
inline void brush_span(Dc& dc, int y, int x0, int x1, const BrushPaint& b, const Rop2& op)
{
    uint32_t* row = dc.surface->row(y);
    for_clipped_rect(dc.clip, {x0, y, x1, y + 1}, [&](const Rect& p) { brush_run(b, row, y, p.left, p.right, op); });
}
// The damage of drawing within bounds (surface coordinates): what of it the clip lets through.
void mark_drawn(Dc& dc, const Rect& bounds);

// Whether the DC has a surface and some of it is visible: else a drawing call draws nothing.
inline bool can_draw(const Dc& dc) { return dc.surface && !dc.clip.empty(); }

}  // namespace gdi
