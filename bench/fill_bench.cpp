// Full-screen fills and vertical scrolls against memset, wmemset, memmove and pixman of the same
// bytes in the same shape,
// and a per-pixel loop for contrast.
#include <cstring>
#include <cwchar>
#include <vector>

#include "bench.h"

namespace {

using bench::height;
using bench::width;

void fill(benchmark::State& state, int stock_brush, int inset)
{
    bench::Screen screen(width(state), height(state));
    RECT r{static_cast<int16_t>(inset), 0, static_cast<int16_t>(width(state) - inset), static_cast<int16_t>(height(state))};
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(stock_brush));
    for (auto _ : state) {
        FillRect(screen.dc, &r, brush);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom) * 4);
}

void BM_FillRect(benchmark::State& state) { fill(state, BLACK_BRUSH, 0); }
// A colour whose bytes differ cannot be a memset.
void BM_FillRectWhite(benchmark::State& state) { fill(state, WHITE_BRUSH, 0); }
// A window's client area short of the screen's width: one fill per row.
void BM_FillRectRows(benchmark::State& state) { fill(state, BLACK_BRUSH, 1); }

void BM_Memset(benchmark::State& state)
{
    std::vector<uint32_t> px(static_cast<size_t>(width(state)) * static_cast<size_t>(height(state)));
    for (auto _ : state) {
        std::memset(px.data(), 0, px.size() * 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, px.size() * 4);
}

// The white fill's reference: the C library's 32-bit fill of the same block.
void BM_Wmemset(benchmark::State& state)
{
    std::vector<wchar_t> px(static_cast<size_t>(width(state)) * static_cast<size_t>(height(state)));
    for (auto _ : state) {
        std::wmemset(px.data(), static_cast<wchar_t>(0xFFFFFF), px.size());
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, px.size() * 4);
}

// The inset fill's reference: one memset per row, each one pixel short of the width on each side.
void BM_MemsetRows(benchmark::State& state)
{
    const size_t w = static_cast<size_t>(width(state)), h = static_cast<size_t>(height(state));
    std::vector<uint32_t> px(w * h);
    for (auto _ : state) {
        for (size_t y = 0; y < h; ++y)
            std::memset(px.data() + y * w + 1, 0, (w - 2) * 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, (w - 2) * h * 4);
}

// The scroll-down intro (the picture moves down 4 rows within the same surface) and the
// scroll-up intro (4 rows up).
void scroll(benchmark::State& state, int inset, bool up)
{
    bench::Screen screen(width(state), height(state));
    const int w = width(state), h = height(state);
    for (auto _ : state) {
        if (up)
            BitBlt(screen.dc, inset, 0, w - 2 * inset, h - 4, screen.dc, inset, 4, SRCCOPY);
        else
            BitBlt(screen.dc, inset, 4, w - 2 * inset, h - 4, screen.dc, inset, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, static_cast<size_t>(w - 2 * inset) * static_cast<size_t>(h - 4) * 4);
}

void BM_BitBltScroll(benchmark::State& state) { scroll(state, 0, false); }
// Short of the full width, the scroll is one memmove per row, bottom row first.
void BM_BitBltScrollRows(benchmark::State& state) { scroll(state, 1, false); }
void BM_BitBltScrollUp(benchmark::State& state) { scroll(state, 0, true); }

void memmove_rows(benchmark::State& state, bool up)
{
    const size_t w = static_cast<size_t>(width(state)), h = static_cast<size_t>(height(state));
    std::vector<uint32_t> px(w * h);
    for (auto _ : state) {
        if (up)
            std::memmove(px.data(), px.data() + 4 * w, w * (h - 4) * 4);
        else
            std::memmove(px.data() + 4 * w, px.data(), w * (h - 4) * 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, w * (h - 4) * 4);
}

void BM_Memmove(benchmark::State& state) { memmove_rows(state, false); }
void BM_MemmoveUp(benchmark::State& state) { memmove_rows(state, true); }

// The inset scroll's reference: one memmove per row, one pixel short of the width on each side,
// bottom row first.
void BM_MemmoveRows(benchmark::State& state)
{
    const size_t w = static_cast<size_t>(width(state)), h = static_cast<size_t>(height(state));
    std::vector<uint32_t> px(w * h);
    for (auto _ : state) {
        for (size_t y = h - 1; y >= 4; --y)
            std::memmove(px.data() + y * w + 1, px.data() + (y - 4) * w + 1, (w - 2) * 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, (w - 2) * (h - 4) * 4);
}

// A copy between two buffers, the reference for pixman_blt, which copies between two.
void BM_Memcpy(benchmark::State& state)
{
    const size_t w = static_cast<size_t>(width(state)), h = static_cast<size_t>(height(state));
    std::vector<uint32_t> src(w * h), dst(w * h);
    for (auto _ : state) {
        std::memcpy(dst.data() + 4 * w, src.data(), w * (h - 4) * 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, w * (h - 4) * 4);
}

// For contrast: the same screen one API call per pixel.
void BM_PerPixelGetSet(benchmark::State& state)
{
    bench::Screen screen(width(state), height(state));
    const int w = width(state), h = height(state);
    for (auto _ : state) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(screen.dc, x, y, GetPixel(screen.dc, x, y) ^ 0xFFFFFF);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, screen.surface.pixels().size() * 4);
}

#ifdef TESSARING_HAVE_PIXMAN
void BM_PixmanFill(benchmark::State& state)
{
    const int w = width(state), h = height(state);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (auto _ : state) {
        pixman_fill(px.data(), w, 32, 0, 0, w, h, 0);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, px.size() * 4);
}

// pixman_blt does not promise overlapping copies, so it copies the same rows between two
// buffers, as BM_Memcpy does.
void BM_PixmanBlt(benchmark::State& state)
{
    const int w = width(state), h = height(state);
    std::vector<uint32_t> src(static_cast<size_t>(w) * static_cast<size_t>(h)), dst(src.size());
    for (auto _ : state) {
        pixman_blt(src.data(), dst.data(), w, w, 32, 32, 0, 0, 0, 4, w, h - 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, static_cast<size_t>(w) * static_cast<size_t>(h - 4) * 4);
}
#endif

}  // namespace

BENCHMARK(BM_FillRect)->Apply(bench::screen_sizes);
BENCHMARK(BM_FillRectWhite)->Apply(bench::screen_sizes);
BENCHMARK(BM_FillRectRows)->Apply(bench::screen_sizes);
BENCHMARK(BM_Memset)->Apply(bench::screen_sizes);
BENCHMARK(BM_Wmemset)->Apply(bench::screen_sizes);
BENCHMARK(BM_MemsetRows)->Apply(bench::screen_sizes);
BENCHMARK(BM_BitBltScroll)->Apply(bench::screen_sizes);
BENCHMARK(BM_BitBltScrollRows)->Apply(bench::screen_sizes);
BENCHMARK(BM_Memmove)->Apply(bench::screen_sizes);
BENCHMARK(BM_BitBltScrollUp)->Apply(bench::screen_sizes);
BENCHMARK(BM_MemmoveUp)->Apply(bench::screen_sizes);
BENCHMARK(BM_MemmoveRows)->Apply(bench::screen_sizes);
BENCHMARK(BM_Memcpy)->Apply(bench::screen_sizes);
BENCHMARK(BM_PerPixelGetSet)->Args({640, 480});
#ifdef TESSARING_HAVE_PIXMAN
BENCHMARK(BM_PixmanFill)->Apply(bench::screen_sizes);
BENCHMARK(BM_PixmanBlt)->Apply(bench::screen_sizes);
#endif
