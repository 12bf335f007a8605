// Rows of a block transfer: runs of source pixels combined into the destination by a ternary
// raster op, with one loop of its own for each op the saver and the intros use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "paint.h"
#include "rop.h"

namespace gdi {

// Four pixels as one value: loads, stores and bit operations on it are vector instructions at
// any optimisation level, so the row loops below do not depend on the auto-vectoriser.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
inline Pixels4 load4(const uint32_t* p)
{
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

// d[i] = op(d[i], s[i]) for i < n, where op works on Pixels4 and on single pixels alike. Each
// group is read before it is written, so s may be d, or lie after d in the same row; not before.
template <class Op>
inline void combine_run(uint32_t* d, const uint32_t* s, size_t n, Op op)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const Pixels4 a = op(load4(d + i), load4(s + i));
        const Pixels4 b = op(load4(d + i + 4), load4(s + i + 4));
        store4(d + i, a);
        store4(d + i + 4, b);
    }
    for (; i < n; ++i)
        d[i] = op(d[i], s[i]);
}

constexpr auto kAnd = [](auto a, auto b) { return a & b; };
constexpr auto kOr = [](auto a, auto b) { return a | b; };

// d[0..n) combined with s[0..n) and the brush by rop; x, y: surface position of d[0], where a
// hatch's phase is read. s may be d, or lie after d in the same row (for SRCCOPY anywhere).
void rop_row(uint32_t* d, const uint32_t* s, int n, int x, int y, const Rop3& rop, const BrushPaint& brush);

}  // namespace gdi
