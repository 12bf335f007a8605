// StretchBlt: block transfers that scale, shrinking by the DC's stretch mode, mirroring by
// the signs of the extents.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "device.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "rop_row.h"
#include "state.h"
#include "row_op.h"
#include "stretch_map.h"
#include "transfer.h"

namespace {



// Where a stretch reads its source rows, each as a pointer to its first available pixel.
// Within one surface the source must be read as it was: a shrink (or a copy) that keeps the
// rows' direction writes its rows in the order that in_place_pivot proves safe and sets aside
// only a row that is its own source; anything else reads a snapshot of the whole source,
// taken first.
class SourceRows {
public:
    SourceRows(const gdi::Transfer& t, const gdi::Rect& avail, gdi::Scratch& scratch)
        : m_surface(*t.src->surface), m_avail(avail), m_aside(scratch.stretch_aside), m_rows(scratch.stretch_sources)
    {
        const bool overlap = t.dest->surface == t.src->surface && !t.dest_rect().intersected(avail).empty();
        m_in_place =
            overlap && (t.y.dest_n < 0) == (t.y.src_n < 0) && std::abs(t.y.dest_n) <= std::abs(t.y.src_n);
        if (overlap && !m_in_place)   // rare (mirrored or enlarged rows within one surface): made per call
            for (int y = avail.top; y < avail.bottom; ++y)
                m_snapshot.insert(m_snapshot.end(), m_surface.row(y) + avail.left, m_surface.row(y) + avail.right);
    }
    bool in_place() const { return m_in_place; }

    // Source rows [r0, r1) of destination row y, as they were; valid until the next call.
    std::span<const uint32_t* const> for_row(int y, int r0, int r1)
    {
        const bool own_source = m_in_place && y >= r0 && y < r1;
        std::vector<uint32_t>& aside = m_aside;
        std::vector<const uint32_t*>& rows = m_rows;
        if (own_source)
            aside.assign(m_surface.row(y) + m_avail.left, m_surface.row(y) + m_avail.right);
        rows.clear();
        for (int r = r0; r < r1; ++r) {
            if (!m_snapshot.empty())
                rows.push_back(m_snapshot.data() + static_cast<size_t>(r - m_avail.top) * static_cast<size_t>(m_avail.width()));
            else if (own_source && r == y)
                rows.push_back(aside.data());
            else
                rows.push_back(m_surface.row(r) + m_avail.left);
        }
        return rows;
    }

private:
    const gdi::Surface& m_surface;
    gdi::Rect m_avail;
    std::vector<uint32_t>& m_aside;           // a row that is its own source
    std::vector<const uint32_t*>& m_rows;     // what for_row hands out
    bool m_in_place = false;
    std::vector<uint32_t> m_snapshot;
};

// Destination columns [a, b) of row y from the merged source row: gathered, the extra
// columns of each group merged in, then combined by the raster op (tmp holds the pixels
// when the op is not a plain copy).
void stretch_row(uint32_t* drow, int y, int a, int b, const uint32_t* src, const gdi::ColumnMap& columns,
                 gdi::RowOp merge, const gdi::Rop3& rop, const gdi::BrushPaint& brush, uint32_t* tmp)
{
    a = std::max(a, columns.first);
    b = std::min(b, columns.end());
    if (a >= b)
        return;
    const bool copy = rop.f == gdi::kSrcCopy;
    uint32_t* out = copy ? drow + a : tmp;
    const int n = b - a;
    if (columns.copies_runs()) {
        // The run holding a: there is one, as a >= first, where the first run starts.
        auto r = std::upper_bound(columns.runs.begin(), columns.runs.end(), a,
                                  [](int c, const gdi::ColumnMap::Run& x) { return c < x.dest; });
        for (--r; r != columns.runs.end() && r->dest < b; ++r) {
            const int from = std::max(a, r->dest), to = std::min(b, r->dest + r->count);
            std::memcpy(out + (from - a), src + r->src + (from - r->dest), static_cast<size_t>(to - from) * 4);
        }
    } else {
        const int* idx = columns.src.data() + (a - columns.first);
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            out[i] = src[idx[i]];
            out[i + 1] = src[idx[i + 1]];
            out[i + 2] = src[idx[i + 2]];
            out[i + 3] = src[idx[i + 3]];
        }
        for (; i < n; ++i)
            out[i] = src[idx[i]];
    }
    auto e = std::lower_bound(columns.extras.begin(), columns.extras.end(), a,
                              [](const gdi::ColumnMap::Extra& x, int c) { return x.dest < c; });
    for (; e != columns.extras.end() && e->dest < b; ++e) {
        uint32_t& p = out[e->dest - a];
        p = merge == gdi::RowOp::Or ? p | src[e->src] : p & src[e->src];
    }
    if (!copy)
        gdi::rop_row(drow + a, tmp, n, a, y, rop, brush);
}

void stretch_block(const gdi::Transfer& t)
{
    gdi::Dc& d = *t.dest;
    if (!gdi::can_draw(d) || !t.src->surface || t.x.dest_n == 0 || t.y.dest_n == 0 || t.x.src_n == 0 ||
        t.y.src_n == 0)
        return;
    // Off-surface source pixels count as absent.
    const gdi::Rect avail = t.src_rect().intersected(t.src->surface->bounds());
    std::span<gdi::Rect> pieces = gdi::clipped_pieces(d, t.dest_rect());
    if (avail.empty() || pieces.empty())
        return;
    gdi::Rect bounds;
    for (const gdi::Rect& p : pieces)
        bounds = bounds.united(p);

    const bool keep_first = d.stretch_mode == COLORONCOLOR;
    gdi::Scratch& scratch = gdi::scratch();
    gdi::StretchMap& xs = scratch.stretch_x;
    gdi::StretchMap& ys = scratch.stretch_y;
    gdi::ColumnMap& columns = scratch.stretch_columns;
    std::vector<uint32_t>& tmp = scratch.stretch_row;
    std::vector<uint32_t>& t_merged = scratch.stretch_merged;
    xs.build(t.x, avail.left, avail.right, keep_first);
    ys.build(t.y, avail.top, avail.bottom, keep_first);
    columns.build(xs, bounds.left, bounds.right, avail.left);
    tmp.resize(static_cast<size_t>(bounds.width()));
    t_merged.resize(static_cast<size_t>(avail.width()));

    SourceRows source(t, avail, scratch);
    const gdi::BrushPaint brush = gdi::brush_paint(d, d.brush, true);
    // WHITEONBLACK ORs a group, BLACKONWHITE ANDs it.
    const gdi::RowOp merge = d.stretch_mode == WHITEONBLACK ? gdi::RowOp::Or : gdi::RowOp::And;
    auto write_row = [&](int y) {
        const int r0 = ys.lo(y), r1 = ys.hi(y);
        if (y < bounds.top || y >= bounds.bottom || r0 >= r1)
            return;
        std::span<const uint32_t* const> rows = source.for_row(y, r0, r1);
        const uint32_t* src = rows[0];
        if (rows.size() > 1) {   // a group of rows merges into one first, a whole row at a time
            std::memcpy(t_merged.data(), rows[0], t_merged.size() * sizeof(uint32_t));
            for (size_t k = 1; k < rows.size(); ++k)
                gdi::row_op(merge, t_merged.data(), rows[k], t_merged.size());
            src = t_merged.data();
        }
        uint32_t* drow = d.surface->row(y);
        for (const gdi::Rect& p : pieces)
            if (y >= p.top && y < p.bottom)
                stretch_row(drow, y, p.left, p.right, src, columns, merge, t.rop, brush, tmp.data());
    };
    const int n = std::abs(t.y.dest_n), dir = t.y.dest_n < 0 ? -1 : 1;
    const int pivot = source.in_place() ? gdi::in_place_pivot(t.y) : 0;
    for (int k = pivot; k < n; ++k)
        write_row(t.y.dest0 + dir * k);
    for (int k = pivot - 1; k >= 0; --k)
        write_row(t.y.dest0 + dir * k);
    gdi::mark_drawn(d, t.dest_rect());
}

}  // namespace

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xs, int ys, int ws, int hs,
                       DWORD rop)
{
    kernel::ApiCall call("StretchBlt", kernel::Hnd{dest}, x, y, width, height, kernel::Hnd{src}, xs, ys, ws, hs,
                         kernel::Hex{rop});
    if (call.fail())
        return call.ret(FALSE);
    std::optional<gdi::Transfer> t =
        gdi::start_transfer(dest, x, y, width, height, src, xs, ys, gdi::Point{ws, hs}, rop);
    if (!t)
        return call.ret(FALSE);
    if (t->src)
        stretch_block(*t);
    else
        gdi::pattern_transfer(*t);
    return call.ret(TRUE);
}
