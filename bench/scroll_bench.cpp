// One step of the sideways scroll intros (the picture moves 8 pixels right or left within the
// screen, a black band follows) through the API, against the same memmoves, and against the
// memmoves followed by the band's fills.
#include <cstring>
#include <vector>

#include "bench.h"

namespace {

using bench::height;
using bench::width;

// The band's left edge halfway across: the copy moves half the screen.
int band(const benchmark::State& state) { return width(state) / 2; }

void scroll_step(benchmark::State& state, bool right)
{
    bench::Screen screen(width(state), height(state));
    bench::fill_pattern(screen.surface);
    const int w = width(state), h = height(state), p = band(state);
    for (auto _ : state) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        HGDIOBJ old_pen = SelectObject(screen.dc, pen);
        HGDIOBJ old_brush = SelectObject(screen.dc, brush);
        if (right) {
            BitBlt(screen.dc, p + 8, 0, w - p - 8, h, screen.dc, p, 0, SRCCOPY);
            Rectangle(screen.dc, p, 0, p + 8, h);
        } else {
            BitBlt(screen.dc, 0, 0, p - 8, h, screen.dc, 8, 0, SRCCOPY);
            Rectangle(screen.dc, p - 8, 0, p, h);
        }
        SelectObject(screen.dc, old_brush);
        SelectObject(screen.dc, old_pen);
        DeleteObject(brush);
        DeleteObject(pen);
        screen.surface.take_changes();   // what the display does each frame
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, static_cast<size_t>(right ? w - p - 8 : p - 8) * static_cast<size_t>(h) * 4);
}

void BM_ScrollRightStep(benchmark::State& state) { scroll_step(state, true); }
void BM_ScrollLeftStep(benchmark::State& state) { scroll_step(state, false); }

// The same step as a C program writes it: one memmove per row, then (with_band) the band set
// black, row by row, as the module's second call does after the first.
void scroll_memmove(benchmark::State& state, bool right, bool with_band)
{
    const int w = width(state), h = height(state), p = band(state);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0x336699);
    auto row = [&](int y) { return px.data() + static_cast<size_t>(y) * static_cast<size_t>(w); };
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            if (right)
                std::memmove(row(y) + p + 8, row(y) + p, static_cast<size_t>(w - p - 8) * 4);
            else
                std::memmove(row(y), row(y) + 8, static_cast<size_t>(p - 8) * 4);
        }
        if (with_band)
            for (int y = 0; y < h; ++y)
                std::memset(row(y) + (right ? p : p - 8), 0, 8 * 4);
        benchmark::ClobberMemory();
    }
    bench::set_bytes(state, static_cast<size_t>(right ? w - p - 8 : p - 8) * static_cast<size_t>(h) * 4);
}

void BM_ScrollRightMemmove(benchmark::State& state) { scroll_memmove(state, true, false); }
void BM_ScrollLeftMemmove(benchmark::State& state) { scroll_memmove(state, false, false); }
void BM_ScrollRightMemmoveBand(benchmark::State& state) { scroll_memmove(state, true, true); }
void BM_ScrollLeftMemmoveBand(benchmark::State& state) { scroll_memmove(state, false, true); }

}  // namespace

BENCHMARK(BM_ScrollRightStep)->Apply(bench::screen_sizes);
BENCHMARK(BM_ScrollRightMemmove)->Apply(bench::screen_sizes);
BENCHMARK(BM_ScrollRightMemmoveBand)->Apply(bench::screen_sizes);
BENCHMARK(BM_ScrollLeftStep)->Apply(bench::screen_sizes);
BENCHMARK(BM_ScrollLeftMemmove)->Apply(bench::screen_sizes);
BENCHMARK(BM_ScrollLeftMemmoveBand)->Apply(bench::screen_sizes);
