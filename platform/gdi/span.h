// Row primitives: runs of pixels filled or combined, and the one walk of the clip.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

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

// n pixels of one colour. A colour whose four bytes are alike (black) is a plain memset, any
// other the C library's wide fill (wchar_t is 32 bits here); a short run, a band's row or a
// frame's side, is a few vector stores, cheaper than a call.
inline void fill_block(uint32_t* p, size_t n, uint32_t colour)
{
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    if (n <= 16) {
#if defined(__SSE2__)
        if (n >= 4) {   // stores that overlap where n is no multiple of 4
            const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
            auto put = [&](uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); };
            put(p);
            put(p + n - 4);
            if (n > 8) {
                put(p + 4);
                put(p + n - 8);
            }
            return;
        }
#endif
        std::fill_n(p, n, colour);
        return;
    }
    if ((colour & 0xFF) * 0x01010101u == colour) {
        std::memset(p, static_cast<int>(colour & 0xFF), n * sizeof(uint32_t));
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(colour), n);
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

// The one place where drawing meets the clip: fn(piece) for each part of the rectangle r inside
// clip, the pieces disjoint. A run of pixels is a rectangle one row high, a pixel one pixel
// large; where one clip rectangle holds all of r, the one piece is r itself.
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
