// What the GDI benchmarks share: a screen with a DC over it, the sizes they run at, bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/api/windows.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"

#ifdef TESSARING_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace bench {

// A surface as the screen, with a DC of default attributes over all of it.
struct Screen {
    gdi::Surface surface;
    HDC dc = 0;
    Screen(int w, int h, uint32_t fill = 0) : surface(w, h, fill)
    {
        // Written once, so its pages are in memory as the references' vectors are (fresh memory
        // is the system's zero page until written).
        std::ranges::fill(surface.pixels(), fill);
        dc = gdi::create_dc(&surface, {0, 0}, gdi::Region(surface.bounds()), 0);
    }
    ~Screen() { gdi::delete_dc(dc); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

inline int width(const benchmark::State& s) { return static_cast<int>(s.range(0)); }
inline int height(const benchmark::State& s) { return static_cast<int>(s.range(1)); }

inline void set_bytes(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// 640 x 480, 1920 x 1080, 3840 x 2160 and 7680 x 4320: the smallest screen, the common one, the
// common large one, and one far larger than the caches.
inline void screen_sizes(benchmark::internal::Benchmark* b)
{
    b->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Args({7680, 4320});
}

// Pixels that differ, so nothing is a memset in disguise.
inline void fill_pattern(gdi::Surface& s)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.set_pixel(x, y, (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) & 0xFFFFFF);
}

}  // namespace bench
