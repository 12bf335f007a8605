// Row primitives: runs of pixels filled or combined, and the clip walked run by run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// n pixels of one colour. A colour whose four bytes are alike (black) is a plain memset;
// any other fills one stretch and copies it onward, since the C library's copy is much
// faster than a loop of 32-bit stores.
inline void fill_block(uint32_t* p, size_t n, uint32_t colour)
{
    if (n <= 16) {   // a band or a frame's side, row by row: a call into the C library costs more
        std::fill_n(p, n, colour);
        return;
    }
    if ((colour & 0xFF) * 0x01010101u == colour) {
        std::memset(p, static_cast<int>(colour & 0xFF), n * sizeof(uint32_t));
        return;
    }
    constexpr size_t kStretch = 1024;   // 4 KiB: stays in the first-level cache
    size_t first = std::min(n, kStretch);
    std::fill_n(p, first, colour);
    for (size_t done = first; done < n; done += kStretch)
        std::memcpy(p + done, p, std::min(kStretch, n - done) * sizeof(uint32_t));
}

// A fill larger than the caches writes around them, as the C library's memset does for
// large sizes: the pixels go to the display next, not back to this core.
constexpr size_t kStreamBytes = 8u << 20;

inline void stream_fill(uint32_t* p, size_t n, uint32_t colour)
{
#if defined(__SSE2__)
    while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) {
        *p++ = colour;
        --n;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
    auto* q = reinterpret_cast<__m128i*>(p);
    size_t blocks = n / 4;
    for (size_t i = 0; i < blocks; ++i)
        _mm_stream_si128(q + i, v);
    p += blocks * 4;
    n -= blocks * 4;
    std::fill_n(p, n, colour);
#else
    fill_block(p, n, colour);
#endif
}

inline void stream_done()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// n pixels at p combined with colour by op; the common ops are plain loops.
inline void rop2_run(uint32_t* p, int n, uint32_t colour, const Rop2& op)
{
    switch (op.code) {
    case 13: fill_block(p, static_cast<size_t>(n), colour); return;    // R2_COPYPEN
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

}  // namespace gdi
