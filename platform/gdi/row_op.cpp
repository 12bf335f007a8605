// Row kernels for SSE2, which every x86-64 processor has, and AVX2, taken when the processor
// has it: a plain loop of 32-bit operations would spend several instructions a pixel, and the
// block transfers of the intros are bound by just that.
#include "row_op.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gdi {

namespace {

// Each of these structs offers one operation at three widths: one, four and eight pixels. The run
// templates take the struct as Op and call through it, so all widths must give the same result per
// pixel, and the parameters keep the order destination, source, key even where one is ignored. The
// eight versions carry the avx2 target themselves, so the rest of the file needs no AVX2 build
// flag.
struct Copy {
    static uint32_t one(uint32_t, uint32_t s, uint32_t) { return s; }
#if defined(__x86_64__)
    static __m128i four(__m128i, __m128i s, __m128i) { return s; }
    __attribute__((target("avx2"))) static __m256i eight(__m256i, __m256i s, __m256i) { return s; }
#endif
};
struct And {
    static uint32_t one(uint32_t d, uint32_t s, uint32_t) { return d & s; }
#if defined(__x86_64__)
    static __m128i four(__m128i d, __m128i s, __m128i) { return _mm_and_si128(d, s); }
    __attribute__((target("avx2"))) static __m256i eight(__m256i d, __m256i s, __m256i) { return _mm256_and_si256(d, s); }
#endif
};
struct Or {
    static uint32_t one(uint32_t d, uint32_t s, uint32_t) { return d | s; }
#if defined(__x86_64__)
    static __m128i four(__m128i d, __m128i s, __m128i) { return _mm_or_si128(d, s); }
    __attribute__((target("avx2"))) static __m256i eight(__m256i d, __m256i s, __m256i) { return _mm256_or_si256(d, s); }
#endif
};
struct Xor {
    static uint32_t one(uint32_t d, uint32_t s, uint32_t) { return d ^ s; }
#if defined(__x86_64__)
    static __m128i four(__m128i d, __m128i s, __m128i) { return _mm_xor_si128(d, s); }
    __attribute__((target("avx2"))) static __m256i eight(__m256i d, __m256i s, __m256i) { return _mm256_xor_si256(d, s); }
#endif
};
// The old destination plays no part: a source of 0x123456 with key 0x00FF00 stores 0x003400.
struct SrcAndKey {
    static uint32_t one(uint32_t, uint32_t s, uint32_t k) { return s & k; }
#if defined(__x86_64__)
    static __m128i four(__m128i, __m128i s, __m128i k) { return _mm_and_si128(s, k); }
    __attribute__((target("avx2"))) static __m256i eight(__m256i, __m256i s, __m256i k) { return _mm256_and_si256(s, k); }
#endif
};

// Finishes the pixels left over by the vector loops, and does whole rows where there are no vector
// versions. With n of 0 it touches nothing.
template <class Op>
void run_scalar(uint32_t* d, const uint32_t* s, size_t n, uint32_t key)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = Op::one(d[i], s[i], key);
}

#if defined(__x86_64__)
template <class Op>
void run_sse2(uint32_t* d, const uint32_t* s, size_t n, uint32_t key)
{
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    // Unaligned loads, since a row may start at any pixel and so at any multiple of four bytes.
    auto in = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Both halves are loaded before either is stored. With s equal to d + 1, storing d[0..8)
        // overwrites s[0..7), which has been read by then; the next round starts at s[8], still
        // untouched. Storing a before loading b would spoil s[4..7).
        const __m128i a = Op::four(in(d + i), in(s + i), k);
        const __m128i b = Op::four(in(d + i + 4), in(s + i + 4), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), b);
    }
    run_scalar<Op>(d + i, s + i, n - i, key);
}

template <class Op>
__attribute__((target("avx2"))) void run_avx2(uint32_t* d, const uint32_t* s, size_t n, uint32_t key)
{
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    size_t i = 0;
    // Sixteen pixels a round, again with both loads ahead of both stores, for the same overlap
    // rule as in run_sse2.
    for (; i + 16 <= n; i += 16) {
        const __m256i a = Op::eight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i)),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), k);
        const __m256i b = Op::eight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 8)),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8)), k);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), b);
    }
    // Fewer than 16 pixels remain. For n = 45, two rounds here cover 32, run_sse2 takes 8 of the
    // other 13, and run_scalar the last 5.
    run_sse2<Op>(d + i, s + i, n - i, key);
}
#endif

// Whole blocks, so the loop over rows costs no call per row.
template <class Op>
void block_scalar(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, size_t n, size_t h,
                  uint32_t key)
{
    // Strides count pixels, not bytes, and are independent of n; a negative one steps to the row
    // above.
    for (size_t r = 0; r < h; ++r, d += d_stride, s += s_stride)
        run_scalar<Op>(d, s, n, key);
}
#if defined(__x86_64__)
template <class Op>
void block_sse2(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, size_t n, size_t h,
                uint32_t key)
{
    for (size_t r = 0; r < h; ++r, d += d_stride, s += s_stride)
        run_sse2<Op>(d, s, n, key);
}
// Has the same target as run_avx2, so the row loop can be inlined here; a caller without that
// target would need a real call for each row.
template <class Op>
__attribute__((target("avx2"))) void block_avx2(uint32_t* d, ptrdiff_t d_stride, const uint32_t* s,
                                                ptrdiff_t s_stride, size_t n, size_t h, uint32_t key)
{
    for (size_t r = 0; r < h; ++r, d += d_stride, s += s_stride)
        run_avx2<Op>(d, s, n, key);
}
#endif

// One kernel per RowOp, in the enum's order.
using Kernel = void (*)(uint32_t*, ptrdiff_t, const uint32_t*, ptrdiff_t, size_t, size_t, uint32_t);
// Wrapping the array in a struct lets a whole table be picked by one conditional expression, which
// bare arrays do not allow.
struct Kernels {
    Kernel k[5];
};
// Ties the table's five entries to the enum: block_op indexes by the enum value, so a new or moved
// RowOp needs the same change in every table below.
static_assert(static_cast<int>(RowOp::SrcAndKey) == 4);

// The table is chosen on the first call and kept. Being a local static, it is initialised once
// even if threads race, and is ready for callers that run during static initialisation.
const Kernels& kernels()
{
#if defined(__x86_64__)
    static const Kernels chosen = __builtin_cpu_supports("avx2")
                                      ? Kernels{{block_avx2<Copy>, block_avx2<And>, block_avx2<Or>, block_avx2<Xor>,
                                                 block_avx2<SrcAndKey>}}
                                      : Kernels{{block_sse2<Copy>, block_sse2<And>, block_sse2<Or>, block_sse2<Xor>,
                                                 block_sse2<SrcAndKey>}};
#else
    static const Kernels chosen{{block_scalar<Copy>, block_scalar<And>, block_scalar<Or>, block_scalar<Xor>,
                                 block_scalar<SrcAndKey>}};
#endif
    return chosen;
}

}  // namespace

void block_op(RowOp op, uint32_t* d, ptrdiff_t d_stride, const uint32_t* s, ptrdiff_t s_stride, size_t n, size_t h,
              uint32_t key)
{
    // From 64 pixels, or 256 bytes, a copy goes row by row through memmove, which also allows
    // overlap within a row in either direction. Shorter copies use the kernel, whose overlap rule
    // is narrower, so callers cannot count on memmove's.
    if (op == RowOp::Copy && n >= 64) {   // long rows copy faster with the C library's own tricks
        for (size_t r = 0; r < h; ++r, d += d_stride, s += s_stride)
            std::memmove(d, s, n * sizeof(uint32_t));
        return;
    }
    // One indirect call serves the whole block; a zero n or h writes nothing.
    kernels().k[static_cast<size_t>(op)](d, d_stride, s, s_stride, n, h, key);
}

}  // namespace gdi
