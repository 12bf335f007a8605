// Recording benchmark: 10 s of the kaleidoscope at 1920x1080 on the virtual clock, recorded to an
// animated WebP and not, so the report gives the recorder's cost and the encoder's share of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/base/clock.h"
#include "platform/display/desktop.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/record/recording_display.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "platform/user/user.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Virtual milliseconds, given both to the display as its stop bound and to the recorder when it
// starts, so the two agree on the run's length.
constexpr uint32_t kRunMs = 10000;
constexpr int kShowNormal = 1;

// A Windows directory whose control.ini skips the intro (black at once), so every tick is the
// kaleidoscope's.
class BenchWindir {
public:
    BenchWindir()
    {
        std::ofstream(m_dir.file("control.ini")) << "[Screen Saver.Korvane]\nintroType=13\n";
        kernel::set_windows_directory(m_dir.path());
    }
    // This body runs before m_dir is destroyed, so the kernel's setting changes while the
    // directory object still exists.
    ~BenchWindir() { kernel::set_windows_directory(""); }
    const std::string& path() const { return m_dir.path(); }

private:
    test_support::ScratchDir m_dir{"tess-bench"};
};

// What one run yields. An empty error means success; encoder, frames and bytes stay zero when the
// run was not recorded or failed.
struct Run {
    std::chrono::nanoseconds wall{0};
    std::chrono::nanoseconds encoder{0};
    int frames = 0;
    uintmax_t bytes = 0;
    std::string error;
};

// Clock, display and recorder are locals that the platform reaches through global pointers, so
// each return must first clear the pointers set so far. The recorder is declared after the display
// it wraps and is therefore destroyed before it.
Run run_saver(const BenchWindir& windir, bool record)
{
    user::reset_for_tests();   // a run ended by its bound leaves USER ended
    base::VirtualClock clock(1000000);
    base::set_clock(&clock);
    display::HeadlessDisplay shown(kWidth, kHeight, clock, display::make_desktop(kWidth, kHeight));
    shown.set_stop_at(kRunMs);
    Run run;
    std::unique_ptr<display::RecordingDisplay> recording;
    if (record) {
        display::RecordRequest request;
        request.path = windir.path() + "/k.webp";
        base::Result<std::unique_ptr<display::RecordingDisplay>> started =
            display::RecordingDisplay::start(shown, request, kRunMs, -1);
        if (!started) {
            run.error = started.error().message;
            // No display has been made current yet, so the clock is the only global to take back
            // here.
            base::set_clock(nullptr);
            return run;
        }
        recording = std::move(*started);
        display::set_current(recording.get());
    } else {
        display::set_current(&shown);
    }
    // Real time, unlike the virtual clock the saver runs on. Setup and the recorder's start stay
    // outside the measured span.
    const auto start = std::chrono::steady_clock::now();
    kernel::run_task(tessaring_module_image(), "/s", kShowNormal);
    // Finishing comes before the wall time is taken, so its cost counts as part of the recorded
    // run.
    if (recording)
        if (const base::Result<void> finished = recording->finish(clock.now_ms()); !finished)
            run.error = finished.error().message;
    run.wall = std::chrono::steady_clock::now() - start;
    if (recording && run.error.empty()) {
        run.encoder = recording->encode_time();
        run.frames = recording->frames();
        run.bytes = std::filesystem::file_size(windir.path() + "/k.webp");
    }
    display::set_current(nullptr);
    base::set_clock(nullptr);
    return run;
}

void BM_Kaleidoscope10s1080p(benchmark::State& state)
{
    const bool record = state.range(0) != 0;
    BenchWindir windir;
    Run total;
    for (auto _ : state) {
        const Run r = run_saver(windir, record);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        // Times add up over the iterations, while the frame count and file size are those of the
        // last run.
        total.wall += r.wall;
        total.encoder += r.encoder;
        total.frames = r.frames;
        total.bytes = r.bytes;
    }
    if (record) {
        // A ratio of sums: 2 s of encoding in 8 s of wall time gives 25.
        state.counters["encoder_share_%"] = 100.0 * static_cast<double>(total.encoder.count()) /
                                            static_cast<double>(total.wall.count());
        state.counters["frames"] = total.frames;
        state.counters["file_KB"] = static_cast<double>(total.bytes) / 1024.0;
    }
    state.SetLabel(record ? "recorded" : "not recorded");
}

}  // namespace

// Argument 0 runs without the recorder, 1 with it.
BENCHMARK(BM_Kaleidoscope10s1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
