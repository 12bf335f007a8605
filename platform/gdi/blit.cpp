// Block transfers without scaling: PatBlt and BitBlt with any ternary raster operation.
#include <algorithm>
#include <vector>

#include "device.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "rop.h"

namespace {

// A ROP that ignores the source is a binary op of brush and destination.
gdi::Rop2 rop2_of(const gdi::Rop3& r)
{
    int f = (r.f & 1) | ((r.f >> 1) & 1) << 1 | ((r.f >> 4) & 1) << 2 | ((r.f >> 5) & 1) << 3;
    return gdi::Rop2(f + 1);
}

// One row of a transfer: n pixels from s to d. backwards: walk right to left, for a copy
// within one row whose source lies to the left of its destination.
void blit_row(uint32_t* d, const uint32_t* s, int n, int x, int y, const gdi::Rop3& rop,
              const gdi::BrushPaint& brush, bool backwards)
{
    using namespace gdi;
    auto each = [&](auto&& fn) {
        if (backwards)
            for (int i = n - 1; i >= 0; --i) d[i] = fn(i);
        else
            for (int i = 0; i < n; ++i) d[i] = fn(i);
    };
    switch (rop.f) {
    case kSrcCopy: move_run(d, s, static_cast<size_t>(n)); return;
    case kSrcAnd: each([&](int i) { return d[i] & s[i]; }); return;
    case kSrcInvert: each([&](int i) { return d[i] ^ s[i]; }); return;
    case kSrcPaint: each([&](int i) { return d[i] | s[i]; }); return;
    default: break;
    }
    if (brush.kind != BrushPaint::Kind::Hatch) {
        uint32_t p = brush.kind == BrushPaint::Kind::Solid ? brush.colour : 0;
        if (rop.f == kMergeCopy) {
            each([&](int i) { return s[i] & p; });
            return;
        }
        each([&](int i) { return rop.apply(p, s[i], d[i]); });
        return;
    }
    each([&](int i) { return rop.apply(brush.hatch_bit(x + i, y) ? brush.colour : brush.back, s[i], d[i]); });
}

}  // namespace

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    kernel::ApiCall call("PatBlt", kernel::Hnd{hdc}, x, y, width, height, kernel::Hex{rop});
    gdi::Dc* dc = gdi::find_dc(hdc);
    gdi::Rop3 r(rop);
    if (call.fail() || !dc || r.uses_source())
        return call.ret(FALSE);
    gdi::Rect dest = gdi::extent_rect(*dc, x, y, width, height);
    gdi::BrushPaint brush = gdi::brush_paint(*dc, dc->brush, true);
    if (brush.kind == gdi::BrushPaint::Kind::None && r.uses_pattern())
        return call.ret(TRUE);   // a hollow brush paints nothing
    if (brush.kind == gdi::BrushPaint::Kind::None) {
        brush.kind = gdi::BrushPaint::Kind::Solid;   // the pattern is not read
        brush.colour = 0;
    }
    gdi::fill_rect(*dc, dest, brush, rop2_of(r));
    return call.ret(TRUE);
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xs, int ys, DWORD rop)
{
    kernel::ApiCall call("BitBlt", kernel::Hnd{dest}, x, y, width, height, kernel::Hnd{src}, xs, ys, kernel::Hex{rop});
    gdi::Dc* d = gdi::find_dc(dest);
    gdi::Rop3 r(rop);
    if (call.fail() || !d)
        return call.ret(FALSE);
    if (!r.uses_source()) {
        if (src && !gdi::find_dc(src))
            return call.ret(FALSE);
        return call.ret(PatBlt(dest, x, y, width, height, rop));
    }
    gdi::Dc* s = gdi::find_dc(src);
    if (!s)
        return call.ret(FALSE);
    if (!gdi::can_draw(*d) || !s->surface)
        return call.ret(TRUE);

    // The source covers the destination's pixels shifted by the two origins, whichever way
    // the extents point: a negative extent moves the block, it does not flip it.
    gdi::Rect target = gdi::extent_rect(*d, x, y, width, height);
    gdi::Point dorg = gdi::to_surface(*d, x, y);
    gdi::Point sorg = gdi::to_surface(*s, xs, ys);
    int dx = dorg.x - sorg.x;   // destination = source + (dx, dy)
    int dy = dorg.y - sorg.y;
    // Pixels whose source lies off the source surface stay as they are.
    target = target.intersected(s->surface->bounds().offset(dx, dy));
    if (target.empty())
        return call.ret(TRUE);

    std::vector<gdi::Rect> pieces;
    for (const gdi::Rect& c : d->clip.rects()) {
        gdi::Rect p = target.intersected(c);
        if (!p.empty())
            pieces.push_back(p);
    }
    if (pieces.empty())
        return call.ret(TRUE);
    gdi::BrushPaint brush = gdi::brush_paint(*d, d->brush, true);
    gdi::Surface& ds = *d->surface;
    gdi::Surface& ss = *s->surface;

    // Within one surface the result must be that of reading the whole source first. Rows are
    // written in the order that never overwrites a source row still to be read (bottom up
    // when moving down), and within a row the pieces and pixels likewise (right to left when
    // moving right), so no copy of the source is needed.
    bool same = &ds == &ss;
    bool upwards = same && dy > 0;
    bool backwards = same && dy == 0 && dx > 0;
    // A copy of whole surface rows is one block: one memmove, which handles the overlap.
    if (pieces.size() == 1 && r.f == gdi::kSrcCopy && dx == 0 && pieces[0].left == 0 &&
        pieces[0].right == ds.width() && ds.width() == ss.width()) {
        const gdi::Rect& p = pieces[0];
        gdi::move_run(ds.row(p.top), ss.row(p.top - dy), static_cast<size_t>(p.width()) * static_cast<size_t>(p.height()));
        ds.mark_changed(p);
        return call.ret(TRUE);
    }
    std::sort(pieces.begin(), pieces.end(), [&](const gdi::Rect& a, const gdi::Rect& b) {
        return backwards ? a.left > b.left : a.left < b.left;
    });
    gdi::Rect bounds;
    for (const gdi::Rect& p : pieces)
        bounds = bounds.united(p);
    for (int i = 0; i < bounds.height(); ++i) {
        int row = upwards ? bounds.bottom - 1 - i : bounds.top + i;
        uint32_t* drow = ds.row(row);
        const uint32_t* srow = ss.row(row - dy);
        for (const gdi::Rect& p : pieces) {
            if (row < p.top || row >= p.bottom)
                continue;
            blit_row(drow + p.left, srow + (p.left - dx), p.width(), p.left, row, r, brush, backwards);
        }
    }
    for (const gdi::Rect& p : pieces)
        ds.mark_changed(p);
    return call.ret(TRUE);
}
