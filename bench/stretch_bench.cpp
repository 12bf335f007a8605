// The shrinking-picture intro's first step (the picture less a 32-pixel ring, shrunk by 64
// each way, ANDing the pixels it drops) through the API, in place and between two surfaces,
// against pixman's nearest-neighbour scale of the same rectangles.
#include <vector>

#include "bench.h"

namespace {

using bench::height;
using bench::width;

struct Step {
    int sx, sy, sw, sh;   // source rectangle
    int dx, dy, dw, dh;   // destination rectangle
};
// With w = 640 and h = 480 the source is 639 x 479 at (0, 0) and the destination 575 x 415 at (32,
// 32). Both sides must exceed 65, or the destination size is no longer positive.
Step first_step(const benchmark::State& state)
{
    const int w = width(state), h = height(state), j = 32;
    return {j - 32, j - 32, w - 2 * j + 63, h - 2 * j + 63, j, j, w - 2 * j - 1, h - 2 * j - 1};
}

// The step from one DC's surface into another's (or the same one's).
void shrink(benchmark::State& state, bench::Screen& to, HDC from)
{
    const Step s = first_step(state);
    for (auto _ : state) {
        StretchBlt(to.dc, s.dx, s.dy, s.dw, s.dh, from, s.sx, s.sy, s.sw, s.sh, SRCCOPY);
        // Inside the timed loop, so its cost counts towards the step; the pixman loop has no
        // counterpart.
        to.surface.take_changes();
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, static_cast<size_t>(s.dw) * static_cast<size_t>(s.dh) * 4);
}

void BM_ShrinkInPlace(benchmark::State& state)
{
    bench::Screen screen(width(state), height(state));
    // Filled once only: the rectangles overlap, so from the second iteration on the source holds
    // the previous result.
    bench::fill_pattern(screen.surface);
    shrink(state, screen, screen.dc);
}

void BM_ShrinkBetweenSurfaces(benchmark::State& state)
{
    // Only the source gets the pattern, and nothing writes to it afterwards, so each iteration
    // shrinks the same picture.
    bench::Screen from(width(state), height(state)), to(width(state), height(state));
    bench::fill_pattern(from.surface);
    shrink(state, to, from.dc);
}

#ifdef TESSARING_HAVE_PIXMAN
void BM_ShrinkPixmanNearest(benchmark::State& state)
{
    const int w = width(state), h = height(state);
    bench::Screen from(w, h);
    bench::fill_pattern(from.surface);
    std::vector<uint32_t> dst(static_cast<size_t>(w) * static_cast<size_t>(h));
    const Step s = first_step(state);
    // Moves the pointer to a rectangle's corner; the images then have the rectangle's size but
    // keep the full row stride of w * 4 bytes. Pixman borrows these pixels, so both buffers must
    // outlive the images.
    auto at = [w](uint32_t* px, int x, int y) { return px + static_cast<size_t>(y) * static_cast<size_t>(w) + x; };
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, s.sw, s.sh,
                                                   at(from.surface.pixels().data(), s.sx, s.sy), w * 4);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_x8r8g8b8, s.dw, s.dh, at(dst.data(), s.dx, s.dy), w * 4);
    pixman_transform_t t;
    // A pixman transform maps destination to source, so shrinking needs a factor above 1: 639 /
    // 575, about 1.11, at a width of 640.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(s.sw) / s.dw),
                                pixman_double_to_fixed(static_cast<double>(s.sh) / s.dh));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        // The offsets are zero because the image pointers already start at the rectangles'
        // corners.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, out, 0, 0, 0, 0, 0, 0, s.dw, s.dh);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(out);
    pixman_image_unref(src);
    // Counts destination bytes as shrink() does, which keeps the throughputs comparable.
    bench::set_bytes(state, static_cast<size_t>(s.dw) * static_cast<size_t>(s.dh) * 4);
}
#endif

}  // namespace

BENCHMARK(BM_ShrinkInPlace)->Apply(bench::screen_sizes);
BENCHMARK(BM_ShrinkBetweenSurfaces)->Apply(bench::screen_sizes);
#ifdef TESSARING_HAVE_PIXMAN
BENCHMARK(BM_ShrinkPixmanNearest)->Apply(bench::screen_sizes);
#endif
