// Block transfers without scaling: PatBlt and BitBlt with any ternary raster operation.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "rop_row.h"
#include "state.h"
#include "transfer.h"

namespace {

// The source covers the destination's pixels shifted by the two origins, whichever way the
// extents point: a negative extent moves the block, it does not flip it.
void copy_block(const gdi::Transfer& t)
{
    gdi::Dc& d = *t.dest;
    if (!gdi::can_draw(d) || !t.src->surface)
        return;
    gdi::Surface& ds = *d.surface;
    const gdi::Surface& ss = *t.src->surface;
    const int dx = t.x.dest0 - t.x.src0;   // destination = source + (dx, dy)
    const int dy = t.y.dest0 - t.y.src0;
    // Pixels whose source lies off the source surface stay as they are.
    const gdi::Rect target = t.dest_rect().intersected(ss.bounds().offset(dx, dy));
    std::span<gdi::Rect> pieces = gdi::clipped_pieces(d, target);
    if (pieces.empty())
        return;

    // A copy of whole surface rows is one block: one memmove, which handles the overlap.
    if (pieces.size() == 1 && t.rop.f == gdi::kSrcCopy && dx == 0 && pieces[0].left == 0 &&
        pieces[0].right == ds.width() && ds.width() == ss.width()) {
        const gdi::Rect& p = pieces[0];
        std::memmove(ds.row(p.top), ss.row(p.top - dy),
                     static_cast<size_t>(p.width()) * static_cast<size_t>(p.height()) * sizeof(uint32_t));
        ds.mark_changed(p);
        return;
    }

    // Within one surface the result must be that of reading the whole source first. Rows are
    // written in the order that never overwrites a source row still to be read (bottom up
    // when moving down), and the pieces of a row likewise (right to left when moving right);
    // within one row a source that the destination overlaps is set aside first, so no copy
    // of the whole source is needed.
    const bool same = &ds == &ss;
    const bool upwards = same && dy > 0;
    const bool same_rows = same && dy == 0;
    std::sort(pieces.begin(), pieces.end(), [&](const gdi::Rect& a, const gdi::Rect& b) {
        return same_rows && dx > 0 ? a.left > b.left : a.left < b.left;
    });
    const gdi::BrushPaint brush = gdi::brush_paint(d, d.brush, true);
    const std::optional<gdi::PlainOp> plain = gdi::plain_op(t.rop, brush);
    if (pieces.size() == 1 && t.rop.f == gdi::kSrcCopy && same_rows) {   // a sideways scroll
        // Everything the loop needs in locals: a field read from memory after each memmove (the
        // surface's, or the piece's) waits for its stores, and the next row's copy with it.
        const gdi::Rect p = pieces[0];
        uint32_t* to = ds.row(p.top) + p.left;
        const uint32_t* from = ss.row(p.top) + (p.left - dx);
        const size_t dw = static_cast<size_t>(ds.width()), sw = static_cast<size_t>(ss.width());
        const size_t bytes = static_cast<size_t>(p.width()) * 4;
        for (int rows = p.height(); rows > 0; --rows, to += dw, from += sw)
            std::memmove(to, from, bytes);
        ds.mark_changed(p);
        return;
    }
    if (pieces.size() == 1 && plain && !same_rows) {   // the common case: one kernel call does it all
        const gdi::Rect& p = pieces[0];
        const ptrdiff_t dw = ds.width(), sw = ss.width();
        const int first = upwards ? p.bottom - 1 : p.top;
        gdi::block_op(plain->op, ds.row(first) + p.left, upwards ? -dw : dw, ss.row(first - dy) + (p.left - dx),
                      upwards ? -sw : sw, static_cast<size_t>(p.width()), static_cast<size_t>(p.height()), plain->key);
        ds.mark_changed(p);
        return;
    }
    gdi::Rect bounds;
    for (const gdi::Rect& p : pieces)
        bounds = bounds.united(p);
    std::vector<uint32_t>& aside = gdi::scratch().row_aside;
    for (int i = 0; i < bounds.height(); ++i) {
        const int row = upwards ? bounds.bottom - 1 - i : bounds.top + i;
        uint32_t* drow = ds.row(row);
        const uint32_t* srow = ss.row(row - dy);
        for (const gdi::Rect& p : pieces) {
            if (row < p.top || row >= p.bottom)
                continue;
            const uint32_t* s = srow + (p.left - dx);
            if (same_rows && t.rop.f != gdi::kSrcCopy && dx != 0 && std::abs(dx) < p.width()) {
                aside.assign(s, s + p.width());
                s = aside.data();
            }
            gdi::rop_row(drow + p.left, s, p.width(), p.left, row, t.rop, brush);
        }
    }
    for (const gdi::Rect& p : pieces)
        ds.mark_changed(p);
}

}  // namespace

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    kernel::ApiCall call("PatBlt", kernel::Hnd{hdc}, x, y, width, height, kernel::Hex{rop});
    if (call.fail())
        return call.ret(FALSE);
    // No source handle: an op that reads the source fails.
    std::optional<gdi::Transfer> t = gdi::start_transfer(hdc, x, y, width, height, 0, 0, 0, std::nullopt, rop);
    if (!t)
        return call.ret(FALSE);
    gdi::pattern_transfer(*t);
    return call.ret(TRUE);
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xs, int ys, DWORD rop)
{
    kernel::ApiCall call("BitBlt", kernel::Hnd{dest}, x, y, width, height, kernel::Hnd{src}, xs, ys, kernel::Hex{rop});
    if (call.fail())
        return call.ret(FALSE);
    std::optional<gdi::Transfer> t = gdi::start_transfer(dest, x, y, width, height, src, xs, ys, std::nullopt, rop);
    if (!t)
        return call.ret(FALSE);
    if (t->src)
        copy_block(*t);
    else
        gdi::pattern_transfer(*t);
    return call.ret(TRUE);
}
