// StretchBlt: block transfers that scale, shrinking by the DC's stretch mode, mirroring by
// the signs of the extents.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "device.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "rop.h"

namespace {

// For each destination step k along one axis, the source steps [first, last) that land on
// it. Source step j goes to floor((2j+1)·D / 2S); when enlarging, k takes the source step
// nearest its centre, floor((2k+1)·S / 2D).
struct AxisMap {
    std::vector<int> first;
    std::vector<int> last;
};

AxisMap map_axis(int dest_n, int src_n)
{
    AxisMap m;
    m.first.assign(static_cast<size_t>(dest_n), 0);
    m.last.assign(static_cast<size_t>(dest_n), 0);
    if (src_n > dest_n) {
        for (int j = src_n - 1; j >= 0; --j) {
            long long k = (2LL * j + 1) * dest_n / (2LL * src_n);
            m.first[static_cast<size_t>(k)] = j;
        }
        for (int k = 0; k < dest_n; ++k)
            m.last[static_cast<size_t>(k)] = k + 1 < dest_n ? m.first[static_cast<size_t>(k + 1)] : src_n;
    } else {
        for (int k = 0; k < dest_n; ++k) {
            int j = static_cast<int>((2LL * k + 1) * src_n / (2LL * dest_n));
            m.first[static_cast<size_t>(k)] = j;
            m.last[static_cast<size_t>(k)] = j + 1;
        }
    }
    return m;
}

}  // namespace

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xs, int ys, int ws, int hs,
                       DWORD rop)
{
    kernel::ApiCall call("StretchBlt", kernel::Hnd{dest}, x, y, width, height, kernel::Hnd{src}, xs, ys, ws, hs,
                         kernel::Hex{rop});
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

    // Device extents with their signs: each axis runs from its origin pixel in the direction
    // of its sign, so opposite signs mirror.
    gdi::Point d0 = gdi::to_surface(*d, x, y);
    gdi::Point d1 = gdi::to_surface(*d, x + width, y + height);
    gdi::Point s0 = gdi::to_surface(*s, xs, ys);
    gdi::Point s1 = gdi::to_surface(*s, xs + ws, ys + hs);
    int dw = d1.x - d0.x, dh = d1.y - d0.y, sw = s1.x - s0.x, sh = s1.y - s0.y;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return call.ret(TRUE);
    int ddx = dw < 0 ? -1 : 1, ddy = dh < 0 ? -1 : 1, sdx = sw < 0 ? -1 : 1, sdy = sh < 0 ? -1 : 1;
    int nx = std::abs(dw), ny = std::abs(dh), mx = std::abs(sw), my = std::abs(sh);
    AxisMap ax = map_axis(nx, mx);
    AxisMap ay = map_axis(ny, my);

    // The source as it is now, read whole before anything is written: source and
    // destination may be the same pixels. Off-surface source pixels count as absent.
    gdi::Rect src_box{std::min(s0.x, s0.x + sdx * (mx - 1)), std::min(s0.y, s0.y + sdy * (my - 1)), 0, 0};
    src_box.right = src_box.left + mx;
    src_box.bottom = src_box.top + my;
    gdi::Rect avail = src_box.intersected(s->surface->bounds());
    if (avail.empty())
        return call.ret(TRUE);
    std::vector<uint32_t> copy(static_cast<size_t>(avail.width()) * static_cast<size_t>(avail.height()));
    for (int yy = avail.top; yy < avail.bottom; ++yy)
        std::copy_n(s->surface->row(yy) + avail.left, avail.width(),
                    copy.begin() + static_cast<std::ptrdiff_t>(yy - avail.top) * avail.width());
    const size_t stride = static_cast<size_t>(avail.width());

    // Each destination step's source steps, narrowed to those whose pixels exist (positions
    // move monotonically with the step, so those form one range) and, for COLORONCOLOR, to the
    // first of them.
    const int mode = d->stretch_mode;
    auto narrow = [mode](AxisMap& m, int origin, int dir, int lo, int hi) {
        const int valid_lo = dir > 0 ? lo - origin : origin - hi + 1;
        const int valid_hi = dir > 0 ? hi - origin : origin - lo + 1;
        for (size_t k = 0; k < m.first.size(); ++k) {
            int& a = m.first[k];
            int& b = m.last[k];
            a = std::max(a, valid_lo);
            b = std::min(b, valid_hi);
            if (mode == COLORONCOLOR && a < b)
                b = a + 1;
        }
    };
    narrow(ax, s0.x, sdx, avail.left, avail.right);
    narrow(ay, s0.y, sdy, avail.top, avail.bottom);
    // WHITEONBLACK ORs a group, BLACKONWHITE ANDs it; a group of one is its pixel either way.
    const bool merge_or = mode == WHITEONBLACK;
    const uint32_t merge_start = merge_or ? 0u : 0xFFFFFFFFu;

    gdi::BrushPaint brush = gdi::brush_paint(*d, d->brush, true);
    gdi::Surface& ds = *d->surface;
    gdi::Rect drawn{std::min(d0.x, d0.x + ddx * (nx - 1)), std::min(d0.y, d0.y + ddy * (ny - 1)), 0, 0};
    drawn.right = drawn.left + nx;
    drawn.bottom = drawn.top + ny;
    drawn = drawn.intersected(d->clip.bounds());
    for (int k = 0; k < ny; ++k) {
        const int row = d0.y + ddy * k;
        const int j0 = ay.first[static_cast<size_t>(k)], j1 = ay.last[static_cast<size_t>(k)];
        if (row < drawn.top || row >= drawn.bottom || j0 >= j1)
            continue;
        gdi::for_clipped_run(ds, d->clip, row, drawn.left, drawn.right, [&](uint32_t* out_row, int a, int b) {
            for (int col = a; col < b; ++col) {
                const size_t i = static_cast<size_t>(ddx > 0 ? col - d0.x : d0.x - col);
                const int q0 = ax.first[i], q1 = ax.last[i];
                if (q0 >= q1)
                    continue;   // no source pixel: the destination stays
                uint32_t acc = merge_start;
                for (int j = j0; j < j1; ++j) {
                    const uint32_t* src = copy.data() + static_cast<size_t>(s0.y + sdy * j - avail.top) * stride;
                    for (int q = q0; q < q1; ++q) {
                        const uint32_t p = src[s0.x + sdx * q - avail.left];
                        acc = merge_or ? acc | p : acc & p;
                    }
                }
                uint32_t& out = out_row[col];
                if (r.f == gdi::kSrcCopy) {
                    out = acc;
                    continue;
                }
                const uint32_t pat = brush.kind == gdi::BrushPaint::Kind::Hatch
                                         ? (brush.hatch_bit(col, row) ? brush.colour : brush.back)
                                         : brush.colour;
                out = r.apply(pat, acc, out);
            }
        });
    }
    ds.mark_changed(drawn);
    return call.ret(TRUE);
}
