// Row primitives: runs of pixels filled, combined or copied, and the clip walked run by run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "region.h"
#include "surface.h"

namespace gdi {

// A binary raster op (R2_BLACK ... R2_WHITE) as four masks, one per combination of pen and
// destination bit, so the general case is branch-free per pixel.
struct Rop2 {
    int code = 13;
    uint32_t m[4] = {};   // m[3]: pen 1 dest 1, m[2]: pen 1 dest 0, m[1]: pen 0 dest 1, m[0]: both 0

    explicit Rop2(int r2 = 13) : code(r2)
    {
        int f = (r2 - 1) & 15;
        for (int i = 0; i < 4; ++i)
            m[i] = (f >> i) & 1 ? 0xFFFFFFFFu : 0u;
    }
    uint32_t apply(uint32_t pen, uint32_t dst) const
    {
        return ((pen & dst & m[3]) | (pen & ~dst & m[2]) | (~pen & dst & m[1]) | (~pen & ~dst & m[0])) & 0xFFFFFF;
    }
};

// n pixels at p combined with colour by op; the common ops are plain loops.
inline void rop2_run(uint32_t* p, int n, uint32_t colour, const Rop2& op)
{
    switch (op.code) {
    case 13: std::fill_n(p, n, colour); return;                        // R2_COPYPEN
    case 11: return;                                                   // R2_NOP
    case 1: std::fill_n(p, n, 0u); return;                             // R2_BLACK
    case 16: std::fill_n(p, n, 0xFFFFFFu); return;                     // R2_WHITE
    case 7: for (int i = 0; i < n; ++i) p[i] ^= colour; return;        // R2_XORPEN
    case 6: for (int i = 0; i < n; ++i) p[i] ^= 0xFFFFFFu; return;     // R2_NOT
    default: for (int i = 0; i < n; ++i) p[i] = op.apply(colour, p[i]); return;
    }
}

// Calls fn(row, x0, x1) for each part of [x0, x1) on row y that lies inside clip; row points
// at pixel 0 of the row.
template <class Fn>
void for_clipped_run(Surface& s, const Region& clip, int y, int x0, int x1, Fn&& fn)
{
    if (x0 >= x1)
        return;
    for (const Rect& c : clip.rects()) {
        if (y < c.top || y >= c.bottom)
            continue;
        int a = std::max(x0, c.left);
        int b = std::min(x1, c.right);
        if (a < b)
            fn(s.row(y), a, b);
    }
}

// Calls fn(piece) for each part of r inside clip.
template <class Fn>
void for_clipped_rect(const Region& clip, const Rect& r, Fn&& fn)
{
    if (r.empty())
        return;
    for (const Rect& c : clip.rects()) {
        Rect piece = r.intersected(c);
        if (!piece.empty())
            fn(piece);
    }
}

// Copies n pixels; the runs may overlap.
inline void move_run(uint32_t* dst, const uint32_t* src, int n)
{
    std::memmove(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));
}

}  // namespace gdi
