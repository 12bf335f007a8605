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
#include "stretch_map.h"
#include "transfer.h"

namespace {

// Destination columns as runs: count pixels from dest taking the source columns src, src + 1,
// ... one each (width 1), or a single pixel merging the width columns from src.
struct ColumnRun {
    int dest = 0;
    int count = 0;
    int src = 0;
    int width = 0;
};

void column_runs(const gdi::StretchMap& xs, int lo, int hi, std::vector<ColumnRun>& out)
{
    out.clear();
    for (int p = lo; p < hi; ++p) {
        const int a = xs.lo(p), b = xs.hi(p);
        if (a >= b)
            continue;   // no source pixel: the destination stays
        if (b - a == 1 && !out.empty()) {
            ColumnRun& r = out.back();
            if (r.width == 1 && r.dest + r.count == p && r.src + r.count == a) {
                ++r.count;
                continue;
            }
        }
        out.push_back({p, 1, a, b - a});
    }
}

// A source row as read: pixel x of the surface row is px[x - base].
struct SourceRow {
    const uint32_t* px = nullptr;
    int base = 0;
    const uint32_t* at(int x) const { return px + (x - base); }
};

thread_local std::vector<uint32_t> t_aside;
thread_local std::vector<SourceRow> t_rows;

// Where a stretch reads its source rows. Within one surface the source must be read as it
// was: a shrink (or a copy) that keeps the rows' direction writes its rows in the order that
// in_place_pivot proves safe and sets aside only a row that is its own source; anything else
// reads a snapshot of the whole source, taken first.
class SourceRows {
public:
    SourceRows(const gdi::Transfer& t, const gdi::Rect& avail) : m_surface(*t.src->surface), m_avail(avail)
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
    std::span<const SourceRow> for_row(int y, int r0, int r1)
    {
        const bool own_source = m_in_place && y >= r0 && y < r1;
        if (own_source)
            t_aside.assign(m_surface.row(y) + m_avail.left, m_surface.row(y) + m_avail.right);
        t_rows.clear();
        for (int r = r0; r < r1; ++r) {
            if (!m_snapshot.empty())
                t_rows.push_back({m_snapshot.data() + static_cast<size_t>(r - m_avail.top) *
                                                          static_cast<size_t>(m_avail.width()),
                                  m_avail.left});
            else if (own_source && r == y)
                t_rows.push_back({t_aside.data(), m_avail.left});
            else
                t_rows.push_back({m_surface.row(r), 0});
        }
        return t_rows;
    }

private:
    const gdi::Surface& m_surface;
    gdi::Rect m_avail;
    bool m_in_place = false;
    std::vector<uint32_t> m_snapshot;
};

// Columns [a, b) of one destination row from its source rows, merged by merge, then combined
// by the raster op; tmp holds a run's merged pixels when the op is not a plain copy.
template <class Merge>
void merge_row(uint32_t* drow, int y, int a, int b, std::span<const SourceRow> rows, std::span<const ColumnRun> runs,
               const gdi::Rop3& rop, const gdi::BrushPaint& brush, Merge merge, uint32_t* tmp)
{
    const bool copy = rop.f == gdi::kSrcCopy;
    for (const ColumnRun& r : runs) {
        const int d0 = std::max(r.dest, a), d1 = std::min(r.dest + r.count, b);
        if (d0 >= d1)
            continue;
        const size_t n = static_cast<size_t>(d1 - d0);
        uint32_t* out = copy ? drow + d0 : tmp;
        if (r.width == 1) {
            const int s = r.src + (d0 - r.dest);
            std::memcpy(out, rows[0].at(s), n * sizeof(uint32_t));
            for (size_t k = 1; k < rows.size(); ++k)
                gdi::combine_run(out, rows[k].at(s), n, merge);
        } else {
            uint32_t v = *rows[0].at(r.src);
            for (const SourceRow& row : rows)
                for (int c = 0; c < r.width; ++c)
                    v = merge(v, *row.at(r.src + c));
            *out = v;
        }
        if (!copy)
            gdi::rop_row(drow + d0, tmp, static_cast<int>(n), d0, y, rop, brush);
    }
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
    thread_local gdi::StretchMap xs, ys;
    thread_local std::vector<ColumnRun> runs;
    thread_local std::vector<uint32_t> tmp;
    xs.build(t.x, avail.left, avail.right, keep_first);
    ys.build(t.y, avail.top, avail.bottom, keep_first);
    column_runs(xs, bounds.left, bounds.right, runs);
    size_t widest = 1;
    for (const ColumnRun& r : runs)
        widest = std::max(widest, static_cast<size_t>(r.count));
    tmp.resize(widest);

    SourceRows source(t, avail);
    const gdi::BrushPaint brush = gdi::brush_paint(d, d.brush, true);
    const bool merge_or = d.stretch_mode == WHITEONBLACK;   // BLACKONWHITE ANDs a group
    auto write_row = [&](int y) {
        const int r0 = ys.lo(y), r1 = ys.hi(y);
        if (y < bounds.top || y >= bounds.bottom || r0 >= r1)
            return;
        std::span<const SourceRow> rows = source.for_row(y, r0, r1);
        uint32_t* drow = d.surface->row(y);
        for (const gdi::Rect& p : pieces) {
            if (y < p.top || y >= p.bottom)
                continue;
            if (merge_or)
                merge_row(drow, y, p.left, p.right, rows, runs, t.rop, brush, gdi::kOr, tmp.data());
            else
                merge_row(drow, y, p.left, p.right, rows, runs, t.rop, brush, gdi::kAnd, tmp.data());
        }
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
