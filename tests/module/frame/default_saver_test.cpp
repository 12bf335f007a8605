// The saver window's default behaviour end to end: what input ends it, the mouse threshold
// against the recorded origin, the cursor nudge, and the refused deactivation.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/module_run.h"

using module_test::RunOptions;
using module_test::RunResult;

namespace {

RunResult RunSaver(const std::string& input, long stop_at_ms = 3000, const std::string& ini = "")
{
    RunOptions o;
    o.tail = "/s";
    o.input = input;
    o.stop_at_ms = stop_at_ms;
    o.control_ini = "[Screen Saver.Korvane]\nintroType=-3\n" + ini;
    return module_test::run(o);
}

// The virtual time at which the saver posted itself WM_CLOSE, or -1.
long CloseTime(const RunResult& r)
{
    for (const std::string& line : r.calls("PostMessage"))
        if (line.find("WM_CLOSE") != std::string::npos)
            return std::stol(line);
    return -1;
}

}  // namespace

TEST(DefaultSaver, KeysAndButtonsEndTheSaverAtOnce)
{
    const char* const inputs[] = {
        "500 key A\n", "500 key ESCAPE\n", "500 key ALT+K\n", "500 key F1\n", "500 key ALT+F4\n",
        "500 key CONTROL+ESCAPE\n", "500 key ALT+TAB\n", "500 key ALT+SPACE\n",
        "500 click 320 240 left\n", "500 click 320 240 right\n", "500 click 320 240 middle\n",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        RunResult r = RunSaver(input);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(CloseTime(r), 500);
        EXPECT_EQ(r.count("KillTimer"), 1u);   // the timer stops with the window
    }
}

TEST(DefaultSaver, TheRestingCursorIsTheOriginSoOneJumpEndsTheSaver)
{
    // The saver window appears under the resting cursor (the middle of the headless screen) and
    // hears of it at once, with no movement of the mouse: that records the origin.
    RunResult rest = RunSaver("", 1000);
    EXPECT_EQ(rest.status, 3) << rest.output;
    const std::vector<std::string> reads = rest.calls("GetCursorPos");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(std::stol(reads[0]), 0);
    EXPECT_NE(reads[0].find("pt=320,240"), std::string::npos) << reads[0];

    struct Case { const char* jump; long closes_at; int status; };
    const Case cases[] = {
        { "600 move 340 240\n", 600, 0 },   // 20 pixels: the first movement already ends it
        { "600 move 323 240\n", -1, 3 },    // 3 pixels: within the threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        RunResult r = RunSaver(c.jump);
        EXPECT_EQ(CloseTime(r), c.closes_at);
        EXPECT_EQ(r.status, c.status) << r.output;
    }
}

TEST(DefaultSaver, MovementsCountFromTheRecordedOrigin)
{
    // The origin is where the cursor rests when the saver starts: 320, 240.
    struct Case { const char* moves; long closes_at; const char* why; };
    const Case cases[] = {
        { "600 move 323 240\n", -1, "3 and 0: within the threshold" },
        { "600 move 321 242\n", -1, "1 and 2" },
        { "600 move 317 240\n", -1, "3 to the left" },
        { "600 move 322 242\n", 600, "2 and 2: 4 away" },
        { "600 move 320 236\n", 600, "4 up" },
        { "600 move 321 240\n700 move 322 240\n800 move 323 240\n900 move 324 240\n", 900,
          "small steps add up; the fourth pixel closes" },
        { "600 move 323 240\n700 move 320 240\n800 move 323 240\n", -1, "moving back changes nothing" },
        { "600 move 323 240\n700 move 317 240\n", -1, "6 from the last position but 3 from the origin" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSaver(c.moves);
        EXPECT_EQ(CloseTime(r), c.closes_at);
        EXPECT_EQ(r.status, c.closes_at < 0 ? 3 : 0) << r.output;
    }
}

TEST(DefaultSaver, AButtonPressNudgesTheCursorUpAndAside)
{
    struct Case { int x, y; int ex, ey; const char* why; };
    const Case cases[] = {
        { 320, 240, 321, 239, "in the middle: right and up" },
        { 639, 479, 638, 478, "bottom right, blocked both ways: left and up" },
        { 639, 100, 640, 99, "blocked only in x: still right (clamped by the platform)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSaver("500 click " + std::to_string(c.x) + " " + std::to_string(c.y) + " left\n");
        std::vector<std::string> moves = r.calls("SetCursorPos");
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(module_test::call_numbers(moves[0]), (std::vector<long>{ c.x + 1, c.y + 1 }));
        EXPECT_EQ(module_test::call_numbers(moves[1]), (std::vector<long>{ c.ex, c.ey }));
    }
}

TEST(DefaultSaver, TheCursorIsHiddenOverTheSaver)
{
    RunResult r = RunSaver("500 move 300 300\n600 move 301 300\n700 key A\n");
    std::vector<std::string> set = r.calls("SetCursor");
    ASSERT_FALSE(set.empty());
    for (const std::string& line : set)
        EXPECT_NE(line.find("SetCursor(NULL)"), std::string::npos) << line;
}
