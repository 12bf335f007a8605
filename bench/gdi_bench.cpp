// GDI benchmarks: the saver's circle tick against a bare circle loop, full-screen fills and
// scrolls against memset/memmove and a mature pixel library, the intro's shrinking stretch,
// and a per-pixel loop for contrast.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/api/windows.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"

#ifdef TESSARING_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// The surface is built before the DC that points at it. The destructor body runs before the
// members go, so the DC is deleted while its surface still exists.
struct Screen {
    gdi::Surface surface;
    HDC dc = 0;
    Screen(int w, int h) : surface(w, h, 0)
    {
        dc = gdi::create_dc(&surface, {0, 0}, gdi::Region(surface.bounds()), 0);
    }
    ~Screen() { gdi::delete_dc(dc); }
};

int screen_w(const benchmark::State& s) { return static_cast<int>(s.range(0)); }
int screen_h(const benchmark::State& s) { return static_cast<int>(s.range(1)); }

// Four circles of radius 31 and their mirror images: the eight outlines of one tick.
constexpr int kRadius = 31;
struct Box { int l, t, r, b; };
// Fills out with two groups of four: a circle, then its mirror images across, across and down, and
// down. For 640 x 480 the first box is {69, 59, 131, 121} and its mirror across is {509, 59, 571,
// 121}. Mirroring swaps the roles of l and r (and of t and b), so left stays below right. Both
// circle benchmarks draw boxes 0 to 3 black and 4 to 7 coloured.
void tick_boxes(int w, int h, Box out[8])
{
    const int cx[2] = {100, 140}, cy[2] = {90, 120};
    for (int i = 0; i < 2; ++i) {
        int l = cx[i] - kRadius, t = cy[i] - kRadius, r = cx[i] + kRadius, b = cy[i] + kRadius;
        out[i * 4 + 0] = {l, t, r, b};
        out[i * 4 + 1] = {w - r, t, w - l, b};
        out[i * 4 + 2] = {w - r, h - b, w - l, h - t};
        out[i * 4 + 3] = {l, h - b, r, h - t};
    }
}

// The pens and the brush are created, selected and deleted inside the timed loop, so the figure
// holds the object handling of a tick as well as its eight ellipses.
void BM_KaleidoscopeTick(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    Box boxes[8];
    tick_boxes(screen_w(state), screen_h(state), boxes);
    int colour = 0;
    for (auto _ : state) {
        // The mask keeps red within 0 to 255 however many iterations run.
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(colour & 255, 128, 192));
        HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        // With a hollow brush Ellipse draws the outline and leaves the inside alone; the hatch
        // value is ignored for this style.
        LOGBRUSH lb{BS_HOLLOW, 0, HS_CROSS};
        HBRUSH hollow = CreateBrushIndirect(&lb);
        HGDIOBJ old_pen = SelectObject(screen.dc, black);
        HGDIOBJ old_brush = SelectObject(screen.dc, hollow);
        for (int i = 0; i < 4; ++i)
            Ellipse(screen.dc, boxes[i].l, boxes[i].t, boxes[i].r, boxes[i].b);
        // This also takes the black pen out of the DC, which lets it be deleted below.
        SelectObject(screen.dc, pen);
        for (int i = 4; i < 8; ++i)
            Ellipse(screen.dc, boxes[i].l, boxes[i].t, boxes[i].r, boxes[i].b);
        // Each old object goes back into the DC before the one it replaces is deleted: GDI objects
        // must not be deleted while selected.
        SelectObject(screen.dc, old_brush);
        DeleteObject(hollow);
        SelectObject(screen.dc, old_pen);
        DeleteObject(pen);
        DeleteObject(black);
        ++colour;
        screen.surface.take_changes();   // what the display does each frame
    }
    benchmark::DoNotOptimize(screen.surface.pixels().data());
}

// The floor: eight midpoint circles written straight into the pixels.
void BM_BareCircleLoop(benchmark::State& state)
{
    const int w = screen_w(state), h = screen_h(state);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    Box boxes[8];
    tick_boxes(w, h, boxes);
    uint32_t colour = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            // Black for the first group, the changing colour for the second, as in the tick above.
            // The counter is stored as a raw pixel value.
            const uint32_t c = i < 4 ? 0 : colour;
            // The box centre gives back the circle's: (69 + 131) / 2 = 100.
            const int cx = (boxes[i].l + boxes[i].r) / 2, cy = (boxes[i].t + boxes[i].b) / 2;
            // err tells when x must step in. It starts at -30 and grows through -27, -22, -15 and
            // -6 to 5 at y = 5, so x stays 31 for y 0 to 5 and becomes 30 at y = 6, with err back
            // at -42.
            int x = kRadius, y = 0, err = 1 - kRadius;
            // Nothing is clipped, so the boxes must lie inside the screen. At 640 x 480 they span
            // x 69 to 571 and y 59 to 421; a much smaller size would write outside px.
            auto put = [&](int px_, int py_) { px[static_cast<size_t>(py_) * static_cast<size_t>(w) + static_cast<size_t>(px_)] = c; };
            // Walks one eighth of the circle and mirrors each point into the other seven. Points
            // on the axes and diagonals are written twice, which does no harm as put only assigns.
            while (x >= y) {
                put(cx + x, cy + y); put(cx - x, cy + y); put(cx + x, cy - y); put(cx - x, cy - y);
                put(cx + y, cy + x); put(cx - y, cy + x); put(cx + y, cy - x); put(cx - y, cy - x);
                ++y;
                if (err < 0) {
                    err += 2 * y + 1;
                } else {
                    --x;
                    err += 2 * (y - x) + 1;
                }
            }
        }
        ++colour;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(px.data());
}

// Call it after the loop, when the iteration count is final. Both factors are widened before
// multiplying: a 7680 x 4320 screen is 132710400 bytes, so 17 iterations already exceed 32 bits
// signed.
void set_bytes(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_FillRect(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    // The RECT is filled through 16-bit casts; the largest size used, 7680 x 4320, fits.
    RECT r{0, 0, static_cast<int16_t>(screen_w(state)), static_cast<int16_t>(screen_h(state))};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (auto _ : state) {
        FillRect(screen.dc, &r, black);
        // Makes the compiler treat the pixels as read, so the writes of an iteration cannot be
        // dropped as dead.
        benchmark::ClobberMemory();
    }
    set_bytes(state, screen.surface.pixels().size() * 4);
}

// A colour whose bytes differ cannot be a memset: the plain fill loop.
void BM_FillRectWhite(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    RECT r{0, 0, static_cast<int16_t>(screen_w(state)), static_cast<int16_t>(screen_h(state))};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (auto _ : state) {
        FillRect(screen.dc, &r, white);
        benchmark::ClobberMemory();
    }
    set_bytes(state, screen.surface.pixels().size() * 4);
}

// A window's client area short of the screen's width: one fill per row.
void BM_FillRectRows(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    // One column is left out on each side, hence the width less 2 in the byte count below.
    RECT r{1, 0, static_cast<int16_t>(screen_w(state) - 1), static_cast<int16_t>(screen_h(state))};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (auto _ : state) {
        FillRect(screen.dc, &r, black);
        benchmark::ClobberMemory();
    }
    set_bytes(state, static_cast<size_t>(screen_w(state) - 2) * static_cast<size_t>(screen_h(state)) * 4);
}

void BM_Memset(benchmark::State& state)
{
    std::vector<uint32_t> px(static_cast<size_t>(screen_w(state)) * static_cast<size_t>(screen_h(state)));
    for (auto _ : state) {
        std::memset(px.data(), 0, px.size() * 4);
        benchmark::ClobberMemory();
    }
    set_bytes(state, px.size() * 4);
}

// The scroll of the intro: the picture moves down 4 rows within the same surface.
void BM_BitBltScroll(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    const int w = screen_w(state), h = screen_h(state);
    for (auto _ : state) {
        // Rows 0 to h - 5 land on rows 4 to h - 1. The two areas overlap, so a plain top-down copy
        // would overwrite rows before reading them.
        BitBlt(screen.dc, 0, 4, w, h - 4, screen.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    set_bytes(state, static_cast<size_t>(w) * static_cast<size_t>(h - 4) * 4);
}

// Short of the full width, the scroll is one memmove per row, bottom row first.
void BM_BitBltScrollRows(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    const int w = screen_w(state), h = screen_h(state);
    for (auto _ : state) {
        BitBlt(screen.dc, 1, 4, w - 2, h - 4, screen.dc, 1, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    set_bytes(state, static_cast<size_t>(w - 2) * static_cast<size_t>(h - 4) * 4);
}

// The shrinking-picture step: the picture less a 32-pixel ring, shrunk by 64 in each
// direction into itself, ANDing the pixels it eliminates.
void BM_StretchBltShrink(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    const int w = screen_w(state), h = screen_h(state), j = 64;
    for (auto _ : state) {
        // At 640 x 480 this shrinks 575 x 415 pixels from (32, 32) to 511 x 351 at (64, 64), 64
        // fewer each way. No stretch mode is set here, so the DC's initial one applies.
        StretchBlt(screen.dc, j, j, w - 2 * j - 1, h - 2 * j - 1, screen.dc, j - 32, j - 32, w - 2 * j + 63,
                   h - 2 * j + 63, SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Target pixels only; the larger source area read is not counted.
    set_bytes(state, static_cast<size_t>(w - 2 * j - 1) * static_cast<size_t>(h - 2 * j - 1) * 4);
}

void BM_Memmove(benchmark::State& state)
{
    const size_t w = static_cast<size_t>(screen_w(state)), h = static_cast<size_t>(screen_h(state));
    std::vector<uint32_t> px(w * h);
    for (auto _ : state) {
        // The offset counts pixels, not bytes: 4 * w is four rows. The regions overlap, so memcpy
        // would not do.
        std::memmove(px.data() + 4 * w, px.data(), w * (h - 4) * 4);
        benchmark::ClobberMemory();
    }
    set_bytes(state, w * (h - 4) * 4);
}

// For contrast: the same fill one API call per pixel.
void BM_PerPixelGetSet(benchmark::State& state)
{
    Screen screen(screen_w(state), screen_h(state));
    const int w = screen_w(state), h = screen_h(state);
    for (auto _ : state) {
        // Two calls a pixel, a read and a write: 614400 for 640 x 480. The XOR inverts the colour,
        // so each pass changes every pixel and the next one restores it.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(screen.dc, x, y, GetPixel(screen.dc, x, y) ^ 0xFFFFFF);
        benchmark::ClobberMemory();
    }
    set_bytes(state, screen.surface.pixels().size() * 4);
}

#ifdef TESSARING_HAVE_PIXMAN
void BM_PixmanFill(benchmark::State& state)
{
    const int w = screen_w(state), h = screen_h(state);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (auto _ : state) {
        // The stride w is in 32-bit words; the first 32 is the bits per pixel.
        pixman_fill(px.data(), w, 32, 0, 0, w, h, 0);
        benchmark::ClobberMemory();
    }
    set_bytes(state, px.size() * 4);
}

// pixman_blt does not promise overlapping copies, so it copies the same bytes between two
// images: its best case, without the scroll's overlap.
void BM_PixmanBlt(benchmark::State& state)
{
    const int w = screen_w(state), h = screen_h(state);
    std::vector<uint32_t> src(static_cast<size_t>(w) * static_cast<size_t>(h)), dst(src.size());
    for (auto _ : state) {
        // Target y is 4, so the first four rows of dst stay untouched and h - 4 rows are copied,
        // as in the scroll.
        pixman_blt(src.data(), dst.data(), w, w, 32, 32, 0, 0, 0, 4, w, h - 4);
        benchmark::ClobberMemory();
    }
    set_bytes(state, static_cast<size_t>(w) * static_cast<size_t>(h - 4) * 4);
}
#endif

// The circle benchmarks draw the same eight outlines at both sizes, so a difference between the
// two figures comes from the size of the screen, not from more pixels drawn.
void sizes_tick(benchmark::internal::Benchmark* b) { b->Args({640, 480})->Args({7680, 4320}); }
void sizes_screen(benchmark::internal::Benchmark* b) { b->Args({640, 480})->Args({1920, 1080})->Args({7680, 4320}); }

}  // namespace

BENCHMARK(BM_KaleidoscopeTick)->Apply(sizes_tick);
BENCHMARK(BM_BareCircleLoop)->Apply(sizes_tick);
BENCHMARK(BM_FillRect)->Apply(sizes_screen);
BENCHMARK(BM_FillRectWhite)->Apply(sizes_screen);
BENCHMARK(BM_FillRectRows)->Apply(sizes_screen);
BENCHMARK(BM_Memset)->Apply(sizes_screen);
BENCHMARK(BM_BitBltScroll)->Apply(sizes_screen);
BENCHMARK(BM_BitBltScrollRows)->Apply(sizes_screen);
BENCHMARK(BM_Memmove)->Apply(sizes_screen);
BENCHMARK(BM_StretchBltShrink)->Apply(sizes_tick);
#ifdef TESSARING_HAVE_PIXMAN
BENCHMARK(BM_PixmanFill)->Apply(sizes_screen);
BENCHMARK(BM_PixmanBlt)->Apply(sizes_screen);
#endif
// One small size only, as the cost grows with every pixel's pair of calls.
BENCHMARK(BM_PerPixelGetSet)->Args({640, 480});

BENCHMARK_MAIN();
