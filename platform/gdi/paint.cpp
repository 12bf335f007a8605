// Brush and pen paint: colours and hatch patterns from the objects, and brush fills of runs
// and rectangles.
#include "paint.h"

#include <algorithm>

#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"

namespace gdi {

namespace {

// 8x8 hatches, bit 7 leftmost; lines fall on row and column 3 as on the display drivers.
void hatch_rows(int hatch, uint8_t rows[8])
{
    for (int i = 0; i < 8; ++i) {
        uint8_t fdiag = static_cast<uint8_t>(0x80 >> i);   // "\": top left to bottom right
        uint8_t bdiag = static_cast<uint8_t>(0x01 << i);   // "/"
        uint8_t horiz = i == 3 ? 0xFF : 0x00;
        uint8_t vert = 0x10;
        switch (hatch) {
        case HS_HORIZONTAL: rows[i] = horiz; break;
        case HS_VERTICAL: rows[i] = vert; break;
        case HS_FDIAGONAL: rows[i] = fdiag; break;
        case HS_BDIAGONAL: rows[i] = bdiag; break;
        case HS_CROSS: rows[i] = static_cast<uint8_t>(horiz | vert); break;
        // Takes HS_DIAGCROSS, the one style left: make_brush refuses hatches outside the known
        // range.
        default: rows[i] = static_cast<uint8_t>(fdiag | bdiag); break;
        }
    }
}

}  // namespace

BrushPaint brush_paint(const Dc& dc, HBRUSH brush, bool opaque_background)
{
    BrushPaint b;
    const BrushObject* o = find_brush(brush);
    // A handle that finds no brush and a hollow brush both return the default paint, without an
    // error.
    if (!o)
        return b;
    switch (o->log.lbStyle) {
    case BS_SOLID:
        b.kind = BrushPaint::Kind::Solid;
        b.colour = xrgb_from_colorref(o->log.lbColor);
        break;
    case BS_HATCHED:
        b.kind = BrushPaint::Kind::Hatch;
        b.colour = xrgb_from_colorref(o->log.lbColor);
        b.back = xrgb_from_colorref(dc.bk_colour);
        // Gaps between hatch lines stay unpainted only if the DC's mode is TRANSPARENT and the
        // caller has not asked for an opaque background.
        b.transparent = !opaque_background && dc.bk_mode == TRANSPARENT;
        hatch_rows(o->log.lbHatch, b.rows);
        b.org = dc.origin;   // patterns line up with the DC's device origin
        break;
    default:
        break;
    }
    return b;
}

PenPaint pen_paint(const Dc& dc)
{
    PenPaint p;
    const PenObject* o = find_pen(dc.pen);
    // A missing pen and PS_NULL leave none as it was; it is cleared only for a pen that draws, and
    // stroke_line returns at once when it is set.
    if (!o || o->log.lopnStyle == PS_NULL)
        return p;
    p.none = false;
    p.colour = xrgb_from_colorref(o->log.lopnColor);
    p.width = device_pen_width(dc, o->log.lopnWidth.x);
    p.style = static_cast<int>(o->log.lopnStyle);
    p.inside_frame = o->log.lopnStyle == PS_INSIDEFRAME;
    return p;
}

// Paints x0 up to but not including x1, with row pointing at the row's pixel 0. There is no
// clipping here: the caller must pass a span that lies inside the surface.
void brush_run(const BrushPaint& b, uint32_t* row, int y, int x0, int x1, const Rop2& op)
{
    switch (b.kind) {
    case BrushPaint::Kind::None:
        return;
    case BrushPaint::Kind::Solid:
        rop2_run(row + x0, x1 - x0, b.colour, op);
        return;
    case BrushPaint::Kind::Hatch:
        for (int x = x0; x < x1; ++x) {
            bool line = b.hatch_bit(x, y);
            // Skipped outright, so a raster operation does not touch the pixels in the gaps
            // either.
            if (!line && b.transparent)
                continue;
            row[x] = op.apply(line ? b.colour : b.back, row[x]);
        }
        return;
    }
}

void fill_rect(Dc& dc, const Rect& r, const BrushPaint& b, const Rop2& op)
{
    if (b.kind == BrushPaint::Kind::None || !can_draw(dc) || r.empty())
        return;
    Surface& s = *dc.surface;
    // A solid R2_COPYPEN fill does not depend on the old pixels, so it can be written as blocks
    // without going through op.
    const bool plain = b.kind == BrushPaint::Kind::Solid && op.code == R2_COPYPEN;
    for_clipped_rect(dc.clip, r, [&](const Rect& piece) {
        // Whole rows of the surface lie end to end: one fill for the lot.
        if (plain && piece.left == 0 && piece.right == s.width()) {
            // A piece 640 wide and 10 high on a 640-wide surface becomes a single fill of 6400
            // pixels.
            fill_block(s.row(piece.top), static_cast<size_t>(piece.width()) * static_cast<size_t>(piece.height()),
                       b.colour);
            return;
        }
        if (plain) {   // all in locals, as a copy's loop is (blit.cpp)
            uint32_t* p = s.row(piece.top) + piece.left;
            const size_t stride = static_cast<size_t>(s.width()), n = static_cast<size_t>(piece.width());
            const uint32_t colour = b.colour;
            for (int rows = piece.height(); rows > 0; --rows, p += stride)
                fill_block(p, n, colour);
            return;
        }
        for (int y = piece.top; y < piece.bottom; ++y)
            brush_run(b, s.row(y), y, piece.left, piece.right, op);
    });
    // Passes the whole rectangle, since mark_drawn cuts it to the clip's bounds itself.
    mark_drawn(dc, r);
}

// Reports a bounding rectangle, so with a clip of several pieces it can cover pixels that were not
// drawn. Filling columns 0 to 100 under a clip spanning 50 to 200 marks 50 to 100.
void mark_drawn(Dc& dc, const Rect& bounds)
{
    if (dc.surface)
        dc.surface->mark_changed(bounds.intersected(dc.clip.bounds()));
}

}  // namespace gdi
