// Whole runs of the program: how the command tail, the input script, the bound, snapshots, the
// trace and signals decide what happens and with which status it ends.
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/display/desktop.h"
#include "platform/display/png.h"
#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

const std::vector<std::string> kFixed = {"--clock", "1000000", "--screen", "64x48"};

std::vector<std::string> with(std::vector<std::string> extra)
{
    std::vector<std::string> args = kFixed;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// "/s" runs the saver, which never runs out of timer ticks; "/s " with its blank opens the
// settings, whose caret blinks in the first field until the bound. In the About box over them
// nothing blinks: in virtual time without input nothing is left to happen.
TEST(LauncherRunTest, TheTailDecidesTheModeAndTheBoundOrTheHangEndsTheRun)
{
    LauncherRun run;
    const auto saver = run.run(with({"--stop-at", "3000", "/s"}));
    EXPECT_EQ(saver.status, 3) << saver.err;

    const auto settings = run.run(with({"--stop-at", "3000", "/s "}));
    EXPECT_EQ(settings.status, 3) << settings.err;

    const auto about = run.run(with({"--stop-at", "3000", "/s "}), "100 key ALT+I\n");
    EXPECT_EQ(about.status, 4) << about.err;
    EXPECT_NE(about.err.find("nothing left to happen"), std::string::npos) << about.err;
}

TEST(LauncherRunTest, MovingTheMouseEndsTheSaverWithItsOwnStatus)
{
    LauncherRun run;
    const auto r = run.run(with({"--stop-at", "60000", "/s"}), "500 move 10 10\n600 move 30 30\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(LauncherRunTest, SnapshotsAndTraceAreWritten)
{
    LauncherRun run;
    const auto picture = display::make_desktop(64, 48);
    ASSERT_TRUE(display::write_png(picture, run.path("desk.png")));
    const auto r = run.run(with({"--desktop", run.path("desk.png"), "--trace", run.path("trace.txt"), "--snapshot",
                                 "0:" + run.path("s0.png"), "--snapshot", "2000:" + run.path("s2000.png"),
                                 "--stop-at", "2000", "/s"}));
    EXPECT_EQ(r.status, 3) << r.err;
    const auto first = run.snapshot("s0.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixels(), picture.pixels()) << "the saver starts on the desktop as it was";
    ASSERT_TRUE(run.snapshot("s2000.png"));
    const auto trace = run.read_file("trace.txt");
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find("CreateWindowEx"), std::string::npos);
    EXPECT_NE(trace->find("# snapshot " + run.path("s2000.png")), std::string::npos);
    const size_t end = trace->find("# end of run: stopped at 2000 ms");
    EXPECT_NE(end, std::string::npos);
    EXPECT_EQ(trace->find("# end of run", end + 1), std::string::npos) << "the end is noted once";
}

TEST(LauncherRunTest, ASnapshotThatCannotBeWrittenFailsTheRun)
{
    LauncherRun run;
    const auto r = run.run(with({"--snapshot", "100:" + run.path("no-dir/x.png"), "--stop-at", "200", "/s"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no-dir/x.png"), std::string::npos) << r.err;
}

// A trace that does not all reach its file fails the run; what is no file or terminal is
// refused before it.
TEST(LauncherRunTest, ATraceThatCannotBeWrittenFailsTheRun)
{
    LauncherRun run;
    run.set_wrapper({"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\" \"$@\""});
    auto r = run.run(with({"--trace", run.path("trace.txt"), "--stop-at", "2000", "/s"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the trace " + run.path("trace.txt") + ": File too large"), std::string::npos)
        << r.err;
    run.set_wrapper({});
    r = run.run(with({"--trace", "/dev/full", "--stop-at", "2000", "/s"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tessaring: --trace: not writing /dev/full: it is neither a regular file nor a terminal\n");
}

// The signal goes out once the task holds its instance lock, so it finds the handlers in place
// however slowly the program starts.
TEST(LauncherRunTest, ASignalEndsARealTimeRunCleanly)
{
    LauncherRun run;
    run.set_interrupt_when_running(true);
    const auto r = run.run(with({"--trace", run.path("trace.txt"), "/s"}), {}, 20);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 5) << r.err;
    const auto trace = run.read_file("trace.txt");
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find("# end of run: interrupted by signal 15"), std::string::npos);
}

}  // namespace
