// Block transfers: handle checks, mapping and clipping shared by BitBlt, PatBlt and StretchBlt.
#include "transfer.h"

#include <vector>

#include "device.h"
#include "state.h"

namespace gdi {

namespace {

// A ROP that ignores the source is a binary op of brush and destination.
Rop2 rop2_of(const Rop3& r)
{
    int f = (r.f & 1) | ((r.f >> 1) & 1) << 1 | ((r.f >> 4) & 1) << 2 | ((r.f >> 5) & 1) << 3;
    return Rop2(f + 1);
}

}  // namespace

std::optional<Transfer> start_transfer(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys,
                                       std::optional<Point> src_extent, DWORD rop)
{
    Transfer t;
    t.rop = Rop3(rop);
    t.dest = find_dc(dest);
    if (!t.dest)
        return std::nullopt;
    const Point d0 = to_surface(*t.dest, x, y);
    const Point d1 = to_surface(*t.dest, x + w, y + h);
    t.x.dest0 = d0.x;
    t.x.dest_n = d1.x - d0.x;
    t.y.dest0 = d0.y;
    t.y.dest_n = d1.y - d0.y;
    if (!t.rop.uses_source()) {
        if (src && !find_dc(src))
            return std::nullopt;   // a stale source fails the call even where it is not read
        return t;
    }
    t.src = find_dc(src);
    if (!t.src)
        return std::nullopt;
    const Point s0 = to_surface(*t.src, xs, ys);
    t.x.src0 = s0.x;
    t.y.src0 = s0.y;
    if (src_extent) {
        const Point s1 = to_surface(*t.src, xs + src_extent->x, ys + src_extent->y);
        t.x.src_n = s1.x - s0.x;
        t.y.src_n = s1.y - s0.y;
    } else {
        t.x.src_n = t.x.dest_n;
        t.y.src_n = t.y.dest_n;
    }
    return t;
}

void pattern_transfer(const Transfer& t)
{
    Dc& dc = *t.dest;
    BrushPaint brush = brush_paint(dc, dc.brush, true);
    if (brush.kind == BrushPaint::Kind::None) {
        if (t.rop.uses_pattern())
            return;   // a hollow brush paints nothing
        brush.kind = BrushPaint::Kind::Solid;   // the pattern is not read
        brush.colour = 0;
    }
    fill_rect(dc, t.dest_rect(), brush, rop2_of(t.rop));
}

std::span<Rect> clipped_pieces(const Dc& dc, const Rect& r)
{
    std::vector<Rect>& pieces = scratch().pieces;
    pieces.clear();
    for_clipped_rect(dc.clip, r, [&](const Rect& p) { pieces.push_back(p); });
    return pieces;
}

}  // namespace gdi
