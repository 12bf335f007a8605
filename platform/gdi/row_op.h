// Row kernels: one bitwise operation over a run of pixels, in the widest vectors the
// processor offers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {

enum class RowOp : uint8_t {
    Copy,       // s
    And,        // d & s
    Or,         // d | s
    Xor,        // d ^ s
    SrcAndKey,  // s & key
};

// d[i] = op(d[i], s[i]) for i < n, on h rows: each next row d_stride and s_stride pixels on
// (negative strides go upwards). Each stretch of up to 16 pixels is read before it is
// written, so a source row may be its destination row, or lie after it in the same row; not
// before it.
void block_op(RowOp op, uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, size_t n, size_t h,
              uint32_t key = 0);
inline void row_op(RowOp op, uint32_t* d, const uint32_t* s, size_t n, uint32_t key = 0)
{
    block_op(op, d, 0, s, 0, n, 1, key);
}

}  // namespace gdi
