// The per-call guard of the API: what every module call pays for fault injection and the trace,
// with nothing armed and nothing traced, with a fault armed elsewhere, and with one armed here.
#include <benchmark/benchmark.h>

#include "platform/api/windows.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/api_call.h"

namespace {

struct Screen {
    gdi::Surface surface{16, 16, 0};
    HDC dc = gdi::create_dc(&surface, {0, 0}, gdi::Region(surface.bounds()), 0);
    ~Screen() { gdi::delete_dc(dc); }
};

// The floor: the work GetMapMode does, without its guard.
void BM_WithoutGuard(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        gdi::Dc* dc = gdi::find_dc(screen.dc);
        benchmark::DoNotOptimize(dc ? dc->map_mode : 0);
    }
}

// The guard alone, as a failable function opens it.
void BM_GuardOnly(benchmark::State& state)
{
    kernel::faults::clear();
    for (auto _ : state) {
        kernel::ApiCall call("GetMapMode", kernel::Hnd{1});
        benchmark::DoNotOptimize(call.fail());
    }
}

// Whole API calls: one that can be made to fail, one that cannot.
void BM_GetMapMode(benchmark::State& state)
{
    Screen screen;
    kernel::faults::clear();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMapMode(screen.dc));
}

void BM_IsRectEmpty(benchmark::State& state)
{
    const RECT r{0, 0, 4, 4};
    kernel::faults::clear();
    for (auto _ : state)
        benchmark::DoNotOptimize(IsRectEmpty(&r));
}

// Faults armed: on another function (the call is only counted), and on this one at a call
// number the loop never reaches (it is counted and compared).
void BM_GetMapModeFaultElsewhere(benchmark::State& state)
{
    Screen screen;
    kernel::faults::clear();
    kernel::faults::arm("SetTimer", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMapMode(screen.dc));
    kernel::faults::clear();
}

void BM_GetMapModeFaultHere(benchmark::State& state)
{
    Screen screen;
    kernel::faults::clear();
    kernel::faults::arm("GetMapMode", 4000000000u);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMapMode(screen.dc));
    kernel::faults::clear();
}

BENCHMARK(BM_WithoutGuard);
BENCHMARK(BM_GuardOnly);
BENCHMARK(BM_GetMapMode);
BENCHMARK(BM_IsRectEmpty);
BENCHMARK(BM_GetMapModeFaultElsewhere);
BENCHMARK(BM_GetMapModeFaultHere);

}  // namespace

BENCHMARK_MAIN();
