// Row loops of the ternary raster ops: the common ones as plain vector loops, the rest by the
// general formula.
#include "rop_row.h"

namespace gdi {

void rop_row(uint32_t* d, const uint32_t* s, int n, int x, int y, const Rop3& rop, const BrushPaint& brush)
{
    const size_t count = static_cast<size_t>(n);
    switch (rop.f) {
    case kSrcCopy: std::memmove(d, s, count * sizeof(uint32_t)); return;
    case kSrcAnd: combine_run(d, s, count, kAnd); return;
    case kSrcInvert: combine_run(d, s, count, [](auto a, auto b) { return a ^ b; }); return;
    case kSrcPaint: combine_run(d, s, count, kOr); return;
    default: break;
    }
    if (brush.kind == BrushPaint::Kind::Hatch) {
        for (int i = 0; i < n; ++i)
            d[i] = rop.apply(brush.hatch_bit(x + i, y) ? brush.colour : brush.back, s[i], d[i]);
        return;
    }
    // A hollow brush reads as black, as the pattern of a transfer that has none.
    const uint32_t p = brush.kind == BrushPaint::Kind::Solid ? brush.colour : 0;
    if (rop.f == kMergeCopy) {
        combine_run(d, s, count, [p](auto, auto b) { return b & p; });
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = rop.apply(p, s[i], d[i]);
}

}  // namespace gdi
