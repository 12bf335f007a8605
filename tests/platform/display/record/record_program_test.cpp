// --record in the real program: its frames against --snapshot at the same times, a window and
// scales, bad arguments, a write that fails, the progress line on a terminal, and the SDL
// display recorded like the headless one.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/display/desktop.h"
#include "tests/platform/display/record/webp_frames.h"
#include "tests/platform/kernel/process_fixture.h"
#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

// A fixed seed and the intro that blackens the screen on the first tick, so every 100 ms tick
// from then on draws circles.
const std::vector<std::string> kSaver = {"--clock", "1000000", "--screen", "64x48", "--intro", "13"};

std::vector<std::string> saver(std::vector<std::string> extra)
{
    std::vector<std::string> args = kSaver;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("/s");
    return args;
}

// The files in the run's directory whose names start with the recording's: the recording
// itself and any temporary file beside it.
std::vector<std::string> recording_files(const LauncherRun& run)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(run.dir())) {
        const std::string name = e.path().filename().string();
        if (name.find("r.webp") != std::string::npos)
            names.push_back(name);
    }
    return names;
}

TEST(RecordProgram, FramesLastAsLongAsTheyStoodAndEqualSnapshotsAtTheirTimes)
{
    LauncherRun run;
    std::vector<std::string> extra = {"--stop-at", "450", "--record", run.path("r.webp")};
    for (int ms = 0; ms <= 400; ms += 100)
        extra.insert(extra.end(), {"--snapshot", std::to_string(ms) + ":" + run.path(std::to_string(ms) + ".png")});
    const auto r = run.run(saver(extra));
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "");   // no progress line where stderr is no terminal

    const auto a = record_test::read_webp(run.path("r.webp"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 64);
    EXPECT_EQ(a->height, 48);
    ASSERT_EQ(a->frames.size(), 5u);   // the desktop, the black fill, three ticks of circles
    for (size_t i = 0; i < a->frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(a->frames[i].start_ms, static_cast<int>(i) * 100);
        EXPECT_EQ(a->frames[i].duration_ms, i < 4 ? 100 : 50);
        const auto shot = run.snapshot(std::to_string(i * 100) + ".png");
        ASSERT_TRUE(shot);
        EXPECT_EQ(a->frames[i].picture.pixels(), shot->pixels());
    }
}

TEST(RecordProgram, AWindowOfTimeScaledUpOrDown)
{
    struct Case {
        const char* scale;
        int width;
        // The recorded pixel at (x, y) from the snapshot.
        uint32_t (*expected)(const surface::Surface& shot, int x, int y);
    };
    const Case cases[] = {
        {"2", 128, [](const surface::Surface& s, int x, int y) { return s.pixel(x / 2, y / 2); }},
        {"0.5", 32,
         [](const surface::Surface& s, int x, int y) {
             uint32_t out = 0;
             for (int shift : {16, 8, 0}) {
                 uint32_t sum = 0;
                 for (int dy = 0; dy < 2; ++dy)
                     for (int dx = 0; dx < 2; ++dx)
                         sum += (s.pixel(2 * x + dx, 2 * y + dy) >> shift) & 0xFF;
                 out |= ((sum + 2) / 4) << shift;
             }
             return out;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scale ") + c.scale);
        LauncherRun run;
        const auto r = run.run(saver({"--stop-at", "1000", "--record", run.path("r.webp") + ":150-350", "--record-scale",
                                      c.scale, "--snapshot", "150:" + run.path("150.png"), "--snapshot",
                                      "200:" + run.path("200.png"), "--snapshot", "300:" + run.path("300.png")}));
        ASSERT_EQ(r.status, 3) << r.err;
        const auto a = record_test::read_webp(run.path("r.webp"));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->width, c.width);
        ASSERT_EQ(a->frames.size(), 3u);
        const int starts[] = {0, 50, 150}, durations[] = {50, 100, 50};
        const char* shots[] = {"150.png", "200.png", "300.png"};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(shots[i]);
            EXPECT_EQ(a->frames[i].start_ms, starts[i]);
            EXPECT_EQ(a->frames[i].duration_ms, durations[i]);
            const auto shot = run.snapshot(shots[i]);
            ASSERT_TRUE(shot);
            int wrong = 0;
            for (int y = 0; y < a->height; ++y)
                for (int x = 0; x < a->width; ++x)
                    wrong += a->frames[i].picture.pixel(x, y) != c.expected(*shot, x, y);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(RecordProgram, BadArgumentsEndWithTwoBeforeTheRunAndLeaveNoFile)
{
    LauncherRun run;
    const std::string file = run.path("r.webp");
    struct Case {
        std::vector<std::string> args;
        std::string in_err;
    };
    const Case cases[] = {
        {{"--record", run.path("r.gif")}, "must end in .webp"},
        {{"--record", file + ":300-200"}, "FROM < TO"},
        {{"--record", file + ":1-x"}, "FROM < TO"},
        {{"--record", file, "--record-scale", "0.3"}, "--record-scale must be"},
        {{"--record", file, "--record-scale", "9"}, "--record-scale must be"},
        {{"--record", file, "--record-fps", "0"}, "--record-fps must be"},
        {{"--record", file, "--record-fps", "51"}, "--record-fps must be"},
        {{"--record-fps", "10"}, "--record-fps needs --record"},
        {{"--record", file + ":500-900", "--stop-at", "500"}, "not before --stop-at"},
        {{"--record", run.path("no-dir/r.webp")}, "cannot write in " + run.path("no-dir")},
        {{"--record", file, "--record-scale", "8", "--screen", "2100x100"}, "16383"},
        {{"--record", file, "--record-scale", "8", "--screen", "1920x1080"}, "15360x8640 pixels; at most 64 megapixels"},
        {{"--record", file, "--record", run.path("s.webp")}, "--record given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"--stop-at", "1000"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("/s");
        const auto r = run.run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
        // One line saying what is wrong; a usage error adds where to look.
        std::string said = r.err;
        if (const std::string hint = "Try 'tessaring --help' for more information.\n"; said.ends_with(hint))
            said.resize(said.size() - hint.size());
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(recording_files(run).empty());
    }
}

// A recording killed before its rename leaves its temporary file; the next recording of the
// name removes it, but not the file of a recording still running, nor names that only look alike.
TEST(RecordProgram, LeftoversOfKilledRecordingsGoWithTheNextOne)
{
    LauncherRun run;
    for (const char* name : {".r.webp.dead01", ".r.webp.live01", ".r.webp.x", ".r.webp.tmp-ab12cd"})
        run.write_file(name, "x");
    const std::string live = run.path(".r.webp.live01");
    process_test::HeldChild running([&](const process_test::HeldChild::Hold& hold) {
        const int fd = open(live.c_str(), O_RDWR | O_CLOEXEC);
        hold(fd >= 0 && flock(fd, LOCK_EX) == 0);
    });
    ASSERT_TRUE(running.held_ok());
    const auto r = run.run(saver({"--stop-at", "250", "--record", run.path("r.webp")}));
    ASSERT_EQ(r.status, 3) << r.err;
    std::vector<std::string> files = recording_files(run);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".r.webp.live01", ".r.webp.tmp-ab12cd", ".r.webp.x", "r.webp"}));
}

// Real write errors from the kernel: a tmpfs too small for the file (where this process may
// mount one in a namespace of its own, as root in CI), and a file-size limit (anywhere).
TEST(RecordProgram, AFailedWriteEndsWithSixAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        std::vector<std::string> wrapper;   // "$DIR" becomes the run's directory
        const char* in_err;
    };
    // What the tmpfs holds afterwards, read inside the namespace before it goes away.
    const std::string keep = "ls -A \"$DIR\" > \"$DIR.after\"; cat \"$DIR/r.webp\" > \"$DIR.old\"";
    const Case cases[] = {
        {"full disk",
         {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
          "mount -t tmpfs -o size=8k tess-full \"$DIR\" || exit 99; echo old > \"$DIR/r.webp\"; \"$0\" \"$@\"; s=$?; " +
              keep + "; exit $s"},
         "No space left on device"},
        {"file-size limit", {"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\" \"$@\""}, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherRun run;
        const std::string dir = run.path("out");
        std::filesystem::create_directories(dir);
        run.write_file("out/r.webp", "old\n");
        std::vector<std::string> wrapper;
        for (std::string part : c.wrapper) {
            for (size_t at; (at = part.find("$DIR")) != std::string::npos;)
                part.replace(at, 4, dir);
            wrapper.push_back(part);
        }
        run.set_wrapper(wrapper);
        // 20 s of a 320x240 intro and kaleidoscope: far more than 8 KB.
        const auto r = run.run({"--clock", "1000000", "--screen", "320x240", "--intro", "9", "--stop-at", "20000",
                                "--record", dir + "/r.webp", "/s"});
        if (r.status == 99 || r.err.starts_with("cannot start") ||
            (r.status == 1 && r.err.find("unshare") != std::string::npos)) {
            std::cerr << "skipped \"" << c.name << "\": cannot mount a tmpfs here: " << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 6) << r.err;
        EXPECT_NE(r.err.find("cannot write " + dir + "/r.webp: " + c.in_err), std::string::npos) << r.err;
        // The name asked for holds the old file; no temporary file is left beside it.
        const auto listing = run.read_file("out.after");   // made only inside the tmpfs's namespace
        if (listing) {
            EXPECT_EQ(*listing, "r.webp\n");
            EXPECT_EQ(run.read_file("out.old"), "old\n");
        } else {
            EXPECT_EQ(run.read_file("out/r.webp"), "old\n");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
        }
    }
}

// Runs the program with stderr on a terminal and gives back what the terminal showed; nullopt
// where no terminal can be made.
std::optional<std::string> run_on_terminal(const LauncherRun& run, std::vector<std::string> args)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", run.path("config").c_str(), 1);
        const std::string binary = launcher_test::launcher_binary();
        args.insert(args.begin(), {binary, "--display", "headless", "--windir", run.windir()});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (int idle_ms = 0; idle_ms < 60000;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 100) == 0) {
            idle_ms += 100;
            continue;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;   // EIO once the program has gone
        shown.append(buffer, static_cast<size_t>(n));
    }
    kill(pid, SIGKILL);   // nothing left to do if it has ended; ends it if it hung
    waitpid(pid, nullptr, 0);
    close(master);
    return shown;
}

TEST(RecordProgram, ALongRecordingShowsItsProgressOnATerminal)
{
    LauncherRun run;
    const auto shown = run_on_terminal(run, saver({"--stop-at", "8000", "--record", run.path("r.webp")}));
    if (!shown)
        GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_NE(shown->find("recording " + run.path("r.webp") + "  ["), std::string::npos) << *shown;
    EXPECT_NE(shown->find(" / 8.0 s  "), std::string::npos) << *shown;
    EXPECT_NE(shown->find("recorded " + run.path("r.webp") + ": 8.0 s, 80 frames, "), std::string::npos) << *shown;

    const auto short_run = run_on_terminal(run, saver({"--stop-at", "3000", "--record", run.path("r.webp")}));
    ASSERT_TRUE(short_run);
    EXPECT_EQ(short_run->find("record"), std::string::npos) << *short_run;
}

TEST(RecordProgram, TheSdlDisplayIsRecordedAsItShowsTheScreen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);   // a real SDL window, on SDL's screen-less driver
    LauncherRun run;
    const auto r = run.run({"--display", "sdl", "--screen", "64x48", "--stop-at", "700", "--record", run.path("r.webp"), "/s"});
    unsetenv("SDL_VIDEODRIVER");
    if (r.status == 2 && r.err.find("SDL") != std::string::npos)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 3) << r.err;
    const auto a = record_test::read_webp(run.path("r.webp"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 64);
    ASSERT_GE(a->frames.size(), 3u);   // the desktop, the intro's steps, circles: one each 100 ms
    EXPECT_EQ(a->frames[0].picture.pixels(), display::make_desktop(64, 48).pixels());
    const record_test::Frame& last = a->frames.back();
    EXPECT_GE(last.start_ms + last.duration_ms, 600);   // real time, from the recorder's start to the bound
    EXPECT_LE(last.start_ms + last.duration_ms, 700);
}

}  // namespace
