// Row loops of the ternary raster ops: the common ones as vector kernels, the rest by the
// general formula.
#include "rop_row.h"

#include <cstring>

namespace gdi {

std::optional<PlainOp> plain_op(const Rop3& rop, const BrushPaint& brush)
{
    switch (rop.f) {
    case kSrcCopy: return PlainOp{RowOp::Copy};
    case kSrcAnd: return PlainOp{RowOp::And};
    case kSrcInvert: return PlainOp{RowOp::Xor};
    case kSrcPaint: return PlainOp{RowOp::Or};
    case kMergeCopy:   // a hollow brush reads as black, the pattern of a transfer that has none
        if (brush.kind != BrushPaint::Kind::Hatch)
            return PlainOp{RowOp::SrcAndKey, brush.kind == BrushPaint::Kind::Solid ? brush.colour : 0u};
        return std::nullopt;
    default: return std::nullopt;
    }
}

void rop_row(uint32_t* d, const uint32_t* s, int n, int x, int y, const Rop3& rop, const BrushPaint& brush)
{
    if (rop.f == kSrcCopy) {
        std::memmove(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
        return;
    }
    if (const std::optional<PlainOp> plain = plain_op(rop, brush)) {
        row_op(plain->op, d, s, static_cast<size_t>(n), plain->key);
        return;
    }
    if (brush.kind == BrushPaint::Kind::Hatch) {
        for (int i = 0; i < n; ++i)
            d[i] = rop.apply(brush.hatch_bit(x + i, y) ? brush.colour : brush.back, s[i], d[i]);
        return;
    }
    const uint32_t p = brush.kind == BrushPaint::Kind::Solid ? brush.colour : 0;
    for (int i = 0; i < n; ++i)
        d[i] = rop.apply(p, s[i], d[i]);
}

}  // namespace gdi
