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
    auto src_at = [&](int sx, int sy) {
        return copy[static_cast<size_t>(sy - avail.top) * static_cast<size_t>(avail.width()) +
                    static_cast<size_t>(sx - avail.left)];
    };

    const int mode = d->stretch_mode;
    gdi::BrushPaint brush = gdi::brush_paint(*d, d->brush, true);
    gdi::Surface& ds = *d->surface;
    gdi::Rect drawn{std::min(d0.x, d0.x + ddx * (nx - 1)), std::min(d0.y, d0.y + ddy * (ny - 1)), 0, 0};
    drawn.right = drawn.left + nx;
    drawn.bottom = drawn.top + ny;
    drawn = drawn.intersected(d->clip.bounds());
    for (int k = 0; k < ny; ++k) {
        int row = d0.y + ddy * k;
        // The source rows of this destination row that exist.
        int j0 = ay.first[static_cast<size_t>(k)], j1 = ay.last[static_cast<size_t>(k)];
        if (row < drawn.top || row >= drawn.bottom)
            continue;
        for (int i = 0; i < nx; ++i) {
            int col = d0.x + ddx * i;
            if (!d->clip.contains(col, row))
                continue;
            bool any = false;
            uint32_t acc = 0;
            for (int j = j0; j < j1 && !(any && mode == COLORONCOLOR); ++j) {
                int sy = s0.y + sdy * j;
                if (sy < avail.top || sy >= avail.bottom)
                    continue;
                for (int q = ax.first[static_cast<size_t>(i)]; q < ax.last[static_cast<size_t>(i)]; ++q) {
                    int sx = s0.x + sdx * q;
                    if (sx < avail.left || sx >= avail.right)
                        continue;
                    uint32_t p = src_at(sx, sy);
                    if (!any)
                        acc = p;
                    else if (mode == WHITEONBLACK)
                        acc |= p;
                    else if (mode == BLACKONWHITE)
                        acc &= p;
                    any = true;
                    if (mode == COLORONCOLOR)
                        break;
                }
            }
            if (!any)
                continue;
            uint32_t& out = ds.row(row)[col];
            uint32_t pat = brush.kind == gdi::BrushPaint::Kind::Hatch
                               ? (brush.hatch_bit(col, row) ? brush.colour : brush.back)
                               : brush.colour;
            out = r.f == gdi::kSrcCopy ? acc : r.apply(pat, acc, out);
        }
    }
    ds.mark_changed(drawn);
    return call.ret(TRUE);
}
