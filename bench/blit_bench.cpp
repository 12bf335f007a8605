// The square-copy intros: BitBlt of a 128 x 128 square to another place on a 1920 x 1080
// screen with each of their raster ops, against pixman_blt of the same square.
#include <vector>

#include "bench.h"

namespace {

// The source square covers x 200 to 327 and y 150 to 277, the target x 900 to 1027 and y 500 to
// 627. They share no pixel, which matters for pixman_blt: it copies within one buffer here too.
constexpr int kW = 1920, kH = 1080, kSide = 128;
constexpr int kFromX = 200, kFromY = 150, kToX = 900, kToY = 500;

void square_copy(benchmark::State& state, DWORD rop)
{
    bench::Screen screen(kW, kH);
    bench::fill_pattern(screen.surface);
    for (auto _ : state) {
        BitBlt(screen.dc, kToX, kToY, kSide, kSide, screen.dc, kFromX, kFromY, rop);
        // Timed along with the blit; the pixman loop has no such step.
        screen.surface.take_changes();
        benchmark::ClobberMemory();
    }
    // Counts target bytes only: 128 * 128 * 4 = 65536 for each copy.
    bench::set_bytes(state, kSide * kSide * 4);
}

void BM_SquareSrcCopy(benchmark::State& state) { square_copy(state, SRCCOPY); }
void BM_SquareSrcAnd(benchmark::State& state) { square_copy(state, SRCAND); }
void BM_SquareSrcInvert(benchmark::State& state) { square_copy(state, SRCINVERT); }
// MERGECOPY also ANDs in the DC's brush; none is selected here, so the DC's initial brush takes
// part.
void BM_SquareMergeCopy(benchmark::State& state) { square_copy(state, MERGECOPY); }

#ifdef TESSARING_HAVE_PIXMAN
void BM_SquarePixmanBlt(benchmark::State& state)
{
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH, 0x336699);
    for (auto _ : state) {
        // Both strides are in 32-bit words, not bytes, so the row width kW serves as it is.
        pixman_blt(px.data(), px.data(), kW, kW, 32, 32, kFromX, kFromY, kToX, kToY, kSide, kSide);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, kSide * kSide * 4);
}
#endif

}  // namespace

BENCHMARK(BM_SquareSrcCopy);
BENCHMARK(BM_SquareSrcAnd);
BENCHMARK(BM_SquareSrcInvert);
BENCHMARK(BM_SquareMergeCopy);
#ifdef TESSARING_HAVE_PIXMAN
BENCHMARK(BM_SquarePixmanBlt);
#endif
