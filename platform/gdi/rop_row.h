// Rows of a block transfer: runs of source pixels combined into the destination by a ternary
// raster op, with the ops the saver and the intros use as plain vector kernels.
#pragma once

#include <cstdint>
#include <optional>

#include "paint.h"
#include "rop.h"
#include "row_op.h"

namespace gdi {

// An op that is the source, or one bitwise operation of source and destination, or of the
// source and a solid brush (MERGECOPY): the kernel that does it and its key. Its rows must not
// overlap except as row_op allows.
struct PlainOp {
    RowOp op;
    uint32_t key = 0;
};
std::optional<PlainOp> plain_op(const Rop3& rop, const BrushPaint& brush);

// d[0..n) combined with s[0..n) and the brush by rop; x, y: surface position of d[0], where a
// hatch's phase is read. s may be d, or lie after d in the same row (for SRCCOPY anywhere).
void rop_row(uint32_t* d, const uint32_t* s, int n, int x, int y, const Rop3& rop, const BrushPaint& brush);

}  // namespace gdi
