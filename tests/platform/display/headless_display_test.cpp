// The headless display's wait(): when time moves, what it returns, when snapshots are taken.
#include "platform/display/headless/headless_display.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "platform/display/png.h"
#include "platform/display/run_status.h"
#include "platform/display/stop_signal.h"
#include "tests/support/scratch_dir.h"

namespace {

using display::HeadlessDisplay;
using display::InputEvent;
using display::WaitResult;
using Kind = WaitResult::Kind;

InputEvent key_at(uint32_t ms, uint16_t vk = 0x41)
{
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = vk;
    e.time_ms = ms;
    return e;
}

// One call of wait() and what it must do. An empty deadline means that the caller has no timer to
// wait for.
struct Step {
    std::optional<uint32_t> deadline;
    Kind kind;
    uint32_t now_after;     // the clock once wait returned
    uint32_t value = 0;     // Event: the event's time; EndOfRun: the status
};

// The inputs are queued and the bound is set before the first step; the steps then share one
// display and clock, so each starts where the one before it ended.
struct Scenario {
    const char* name;
    std::vector<uint32_t> inputs;
    std::optional<uint32_t> stop_at;
    uint32_t start = 0;
    std::vector<Step> steps;
};

TEST(HeadlessWait, MovesVirtualTimeToTheEarliestOfDeadlineInputAndBound)
{
    using display::kStatusNothingLeft;
    using display::kStatusStopped;
    // At equal times the bound comes before input and input before the deadline. With a deadline
    // of 100, input at 100 and no bound, the first wait returns the event and the second the
    // deadline, both at 100. Without a deadline or input the run ends at once and time stands
    // still, so a start at 40 with a bound of 5000 ends at 40.
    const Scenario scenarios[] = {
        {"deadline reached", {}, {}, 0, {{100, Kind::Deadline, 100}}},
        {"input before the deadline", {50}, {}, 0,
         {{100, Kind::Event, 50, 50}, {100, Kind::Deadline, 100}}},
        {"input and deadline at once: input first", {100}, {}, 0,
         {{100, Kind::Event, 100, 100}, {100, Kind::Deadline, 100}}},
        {"events at one time come out one by one", {30, 30}, {}, 0,
         {{{}, Kind::Event, 30, 30}, {{}, Kind::Event, 30, 30}, {{}, Kind::EndOfRun, 30, kStatusNothingLeft}}},
        {"deadline already past returns at once", {}, {}, 200, {{50, Kind::Deadline, 200}}},
        {"stop bound before the deadline", {}, 150, 0,
         {{100, Kind::Deadline, 100}, {200, Kind::EndOfRun, 150, kStatusStopped}}},
        {"the bound wins a tie with the deadline", {}, 100, 0, {{100, Kind::EndOfRun, 100, kStatusStopped}}},
        {"the bound wins a tie with input", {100}, 100, 0, {{{}, Kind::EndOfRun, 100, kStatusStopped}}},
        {"input past the bound is never delivered", {500}, 300, 0, {{{}, Kind::EndOfRun, 300, kStatusStopped}}},
        {"no deadline, no input: nothing left", {}, {}, 0, {{{}, Kind::EndOfRun, 0, kStatusNothingLeft}}},
        {"nothing left comes before the bound", {}, 5000, 40, {{{}, Kind::EndOfRun, 40, kStatusNothingLeft}}},
        {"no deadline but input: waits for it", {70}, {}, 0,
         {{{}, Kind::Event, 70, 70}, {{}, Kind::EndOfRun, 70, kStatusNothingLeft}}},
        {"an ended run stays ended", {}, 10, 0,
         {{20, Kind::EndOfRun, 10, kStatusStopped}, {5, Kind::EndOfRun, 10, kStatusStopped}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // Each scenario gets a fresh clock and display, because a run that has ended stays ended.
        base::VirtualClock clock(0);
        clock.advance_to(s.start);
        HeadlessDisplay d(8, 8, clock, surface::Surface(8, 8));
        for (uint32_t t : s.inputs)
            d.queue_input(key_at(t));
        d.set_stop_at(s.stop_at);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& st = s.steps[i];
            const WaitResult r = d.wait(st.deadline);
            EXPECT_EQ(r.kind, st.kind);
            EXPECT_EQ(clock.now_ms(), st.now_after);
            // The value field is compared for events and run ends only; for a deadline the kind
            // and the clock say it all.
            if (st.kind == Kind::Event) {
                EXPECT_EQ(r.event.time_ms, st.value);
            }
            if (st.kind == Kind::EndOfRun) {
                EXPECT_EQ(r.status, static_cast<int>(st.value));
                EXPECT_FALSE(r.why.empty());
                EXPECT_TRUE(d.ended());
                EXPECT_EQ(d.end_status(), r.status);
            }
        }
    }
}

// The events are queued for 20, 10, 20 and 5 ms and come out by time as keys 4, 2, 1, 3. Keys 1
// and 3 share 20 ms and keep the order in which they were queued.
TEST(HeadlessWait, QueuedInputComesOutInTimeOrderKeepingTiesInQueueOrder)
{
    base::VirtualClock clock(0);
    HeadlessDisplay d(4, 4, clock, surface::Surface(4, 4));
    d.queue_input(key_at(20, 1));
    d.queue_input(key_at(10, 2));
    d.queue_input(key_at(20, 3));
    d.queue_input(key_at(5, 4));
    std::vector<uint16_t> order;
    // The loop ends by itself: once the queue is empty, a wait without a deadline returns
    // EndOfRun.
    for (WaitResult r = d.wait({}); r.kind == Kind::Event; r = d.wait({}))
        order.push_back(r.event.vk);
    EXPECT_EQ(order, (std::vector<uint16_t>{4, 2, 1, 3}));
}

uint32_t pixel_of(const std::string& path)
{
    std::string error;
    auto s = display::read_png(path, error);
    EXPECT_TRUE(s) << error;
    // A failed read is recorded above without stopping the test, so a value is still needed. This
    // one has its top byte set and matches none of the colours compared here.
    return s ? s->pixel(0, 0) : 0xDEADBEEF;
}

// A snapshot at T shows the screen after everything due at T was handled and before anything later.
TEST(HeadlessWait, SnapshotShowsTheScreenBetweenWhatIsDueAtItsTimeAndWhatComesLater)
{
    const test_support::ScratchDir dir("tess-display");
    base::VirtualClock clock(0);
    HeadlessDisplay d(2, 2, clock, surface::Surface(2, 2, 0x111111));
    // The snapshots are scheduled out of time order on purpose; the one for 0 comes third and is
    // still the first written.
    d.schedule_snapshot(100, dir.file("at100.png"));
    d.schedule_snapshot(150, dir.file("at150.png"));
    d.schedule_snapshot(0, dir.file("at0.png"));
    d.schedule_snapshot(250, dir.file("at250.png"));
    d.schedule_snapshot(900, dir.file("beyond.png"));
    d.set_stop_at(250);

    // The wait returns at 100 with the snapshot for 100 still pending, because the caller has yet
    // to handle what is due then. It is written once the next wait moves on.
    EXPECT_EQ(d.wait(100).kind, Kind::Deadline);   // the start picture is written on the way
    EXPECT_TRUE(std::filesystem::exists(dir.file("at0.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("at100.png"))) << "taken before the timer at 100 ran";
    d.screen().set_pixel(0, 0, 0x0000FF);          // what the timer at 100 draws
    // This wait writes the pictures for 100 and 150 on its way, both with the pixel just set. A
    // snapshot does not end the wait: it still runs to 200.
    EXPECT_EQ(d.wait(200).kind, Kind::Deadline);
    EXPECT_EQ(clock.now_ms(), 200u);
    d.screen().set_pixel(0, 0, 0x00FF00);
    // The bound at 250 comes before the deadline at 300, so the run ends there, after the snapshot
    // for 250 is taken.
    const WaitResult end = d.wait(300);
    EXPECT_EQ(end.kind, Kind::EndOfRun);
    EXPECT_EQ(end.status, display::kStatusStopped);

    EXPECT_EQ(pixel_of(dir.file("at0.png")), 0x111111u);
    EXPECT_EQ(pixel_of(dir.file("at100.png")), 0x0000FFu);
    EXPECT_EQ(pixel_of(dir.file("at150.png")), 0x0000FFu);
    EXPECT_EQ(pixel_of(dir.file("at250.png")), 0x00FF00u) << "a snapshot at the bound is taken";
    EXPECT_FALSE(std::filesystem::exists(dir.file("beyond.png")));
    // The picture for 900 lies past the bound and stays pending until finish() writes it with the
    // last state of the screen.
    EXPECT_EQ(d.pending_snapshots(), 1u);
    d.finish();
    EXPECT_EQ(pixel_of(dir.file("beyond.png")), 0x00FF00u);
    EXPECT_TRUE(d.snapshot_errors().empty());
}

TEST(HeadlessWait, NothingLeftTakesTheRemainingSnapshotsAndFailedWritesAreReported)
{
    const test_support::ScratchDir dir("tess-display");
    base::VirtualClock clock(0);
    HeadlessDisplay d(2, 2, clock, surface::Surface(2, 2, 0x123456));
    d.schedule_snapshot(60'000, dir.file("late.png"));
    d.schedule_snapshot(70'000, dir.file("missing-dir/x.png"));
    // Nothing can change the screen any more, so the wait ends at once and takes the snapshots for
    // 60,000 and 70,000 without waiting for them.
    const WaitResult r = d.wait({});
    EXPECT_EQ(r.status, display::kStatusNothingLeft);
    EXPECT_EQ(pixel_of(dir.file("late.png")), 0x123456u);
    // The failed write leaves the status of the run alone and does not keep the other picture from
    // being written; it only adds an error that names its path.
    ASSERT_EQ(d.snapshot_errors().size(), 1u);
    EXPECT_NE(d.snapshot_errors()[0].find("missing-dir/x.png"), std::string::npos);
}

TEST(HeadlessDisplay, ScreenStartsAsTheDesktopPlacedTopLeft)
{
    base::VirtualClock clock(0);
    surface::Surface picture(3, 2, 0xABCDEF);
    // The picture is one column and one row smaller than the screen, so column 3 and row 2 stay 0.
    HeadlessDisplay d(4, 3, clock, picture);
    EXPECT_EQ(d.screen().width(), 4);
    EXPECT_EQ(d.screen().height(), 3);
    EXPECT_EQ(d.screen().pixel(2, 1), 0xABCDEFu);
    EXPECT_EQ(d.screen().pixel(3, 1), 0u);
    EXPECT_EQ(d.screen().pixel(0, 2), 0u);
    EXPECT_EQ(d.desktop().pixel(2, 1), 0xABCDEFu);
    d.screen().set_pixel(0, 0, 1);
    EXPECT_EQ(d.desktop().pixel(0, 0), 0xABCDEFu) << "the desktop is a copy, not the screen";
}

// A real clock that counts how often it is read: a wait that spins reads it over and over, one
// that sleeps reads it a few times, however busy the machine is.
class CountingClock final : public base::Clock {
public:
    uint32_t now_ms() const override
    {
        // Both ways of asking for the time count, so a loop that polls through either one is
        // caught.
        ++m_reads;
        return m_real.now_ms();
    }
    int64_t unix_seconds() const override { return m_real.unix_seconds(); }
    bool is_virtual() const override { return false; }
    void advance_to(uint32_t ms) override { m_real.advance_to(ms); }
    int64_t ns_until(uint32_t ms) const override
    {
        ++m_reads;
        return m_real.ns_until(ms);
    }
    int reads() const { return m_reads; }

private:
    base::RealClock m_real;
    // The counter is mutable because the clock is read through const methods.
    mutable int m_reads = 0;
};

TEST(HeadlessWait, RealClockSleepsUntilTheDeadlineWithoutSpinning)
{
    CountingClock clock;
    HeadlessDisplay d(2, 2, clock, surface::Surface(2, 2));
    // The deadline is a time on the clock, not a length of time.
    const WaitResult r = d.wait(60);
    EXPECT_EQ(r.kind, Kind::Deadline);
    EXPECT_GE(clock.now_ms(), 60u);
    // The check just above reads the clock as well and is part of the 8.
    EXPECT_LE(clock.reads(), 8) << "a sleeping wait looks at the clock before and after its sleep";
}

// Signals are process-wide, so each case runs in a child process.
TEST(HeadlessWaitDeathTest, StopSignalEndsABlockedRealTimeWaitWithItsStatus)
{
    // This style runs the test binary anew for the child instead of only forking, which suits a
    // statement that starts a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                display::install_stop_signals();
                HeadlessDisplay d(2, 2, std::make_unique<base::RealClock>(), surface::Surface(2, 2));
                std::thread killer([sig] {
                    // The pause gives the main thread time to enter the wait, so that the signal
                    // meets a blocked wait and not one still to come.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    kill(getpid(), sig);
                });
                const WaitResult r = d.wait({});   // nothing to wait for: blocks until the signal
                killer.join();
                std::_Exit(r.kind == Kind::EndOfRun ? r.status : 99);
            },
            testing::ExitedWithCode(display::kStatusInterrupted), "");
    }
}

}  // namespace
