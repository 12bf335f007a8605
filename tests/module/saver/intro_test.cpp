// The intro end to end: how many ticks each effect takes on each screen, the introType rules,
// and what the effects leave on screen after some steps.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/module_run.h"

using module_test::Picture;
using module_test::Pixel;
using module_test::RunOptions;
using module_test::RunResult;

namespace {

// Ticks count from 1, which leaves 0 free to mean that the event was not seen.
struct Timeline {
    int ticks = 0;             // WM_TIMER messages seen
    int fillTick = 0;          // the tick that filled the window black (0: none)
    int firstCircleTick = 0;   // the first tick that drew circles (0: none)
};

// Walks the trace in order and credits a drawing call to the last timer message before it. Calls
// ahead of the first tick are ignored, so painting at the start is not taken for the end of an
// intro.
Timeline IntroTimeline(const RunResult& r)
{
    Timeline t;
    for (const std::string& line : r.trace) {
        if (line.find("WndProc(") != std::string::npos && line.find("WM_TIMER") != std::string::npos)
            ++t.ticks;
        else if (t.ticks > 0 && !t.fillTick && line.find(" FillRect(") != std::string::npos)
            t.fillTick = t.ticks;
        else if (t.ticks > 0 && !t.firstCircleTick && line.find(" Ellipse(") != std::string::npos)
            t.firstCircleTick = t.ticks;
    }
    return t;
}

// Plays a given number of ticks at 100 ms. An empty introType leaves its whole section out, which
// is how the tests get a missing key.
RunResult RunIntro(const std::string& introType, const std::string& screen, long ticks,
                   std::vector<std::pair<long, std::string>> snapshots = {})
{
    RunOptions o;
    o.tail = "/s";
    o.screen = screen;
    o.control_ini = "[Screen Saver.Korvane Tsrg]\nSpeed=100\n";
    // The effect is read from a section of its own; its name is the beginning of the one that
    // holds the interval.
    if (!introType.empty())
        o.control_ini += "[Screen Saver.Korvane]\nintroType=" + introType + "\n";
    // The extra 50 ms put the end halfway between two ticks. For 242 ticks the run stops at 24250,
    // after the tick at 24200 and before the one at 24300.
    o.stop_at_ms = ticks * 100 + 50;
    o.snapshots = std::move(snapshots);
    return module_test::run(o);
}

constexpr Pixel Black = { 0, 0, 0 };

}  // namespace

// An effect of n steps draws on ticks 1 to n, fills the window black on tick n + 1, and the first
// circles follow on tick n + 2.
TEST(Intro, EachEffectDrawsItsStepsThenFillsOnTheNextTick)
{
    struct Case { const char* screen; int effect; int steps; };
    // Several counts follow from the screen size: effect 0 takes height / 2, effects 3 and 4
    // height / 4, effects 5 and 6 width / 8. Effect 11 takes 64 rows off per step while some
    // remain: 7 * 64 = 448 fits into 480, but 12 * 64 = 768 would leave nothing of 768, hence 11.
    const Case cases[] = {
        { "640x480", 0, 240 }, { "640x480", 1, 32 }, { "640x480", 2, 128 }, { "640x480", 3, 120 },
        { "640x480", 4, 120 }, { "640x480", 5, 80 }, { "640x480", 6, 80 }, { "640x480", 7, 127 },
        { "640x480", 8, 127 }, { "640x480", 9, 127 }, { "640x480", 10, 127 }, { "640x480", 11, 7 },
        { "640x480", 12, 384 }, { "640x480", 13, 0 },
        { "800x600", 0, 300 }, { "800x600", 1, 32 }, { "800x600", 3, 150 }, { "800x600", 4, 150 },
        { "800x600", 5, 100 }, { "800x600", 6, 100 }, { "800x600", 11, 9 }, { "800x600", 7, 127 },
        { "1024x768", 0, 384 }, { "1024x768", 3, 192 }, { "1024x768", 4, 192 }, { "1024x768", 5, 128 },
        { "1024x768", 6, 128 }, { "1024x768", 11, 11 }, { "1024x768", 2, 128 }, { "1024x768", 12, 384 },
        { "640x350", 3, 88 },   // 350 is no multiple of 4: the last copy has height -2 and moves nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " effect " + std::to_string(c.effect));
        RunResult r = RunIntro(std::to_string(c.effect), c.screen, c.steps + 2);
        ASSERT_EQ(r.status, 3) << r.output;
        Timeline t = IntroTimeline(r);
        EXPECT_EQ(t.fillTick, c.steps + 1);
        EXPECT_EQ(t.firstCircleTick, c.steps + 2);
    }
}

TEST(Intro, SquaresOnAnAreaSmallerThanTheirSideStayInsideIt)
{
    // The side is limited to the area, so the placement never divides by zero or goes outside.
    struct Case { const char* screen; int effect; int steps; int width; int height; };
    // On 1x1 the only square that fits is the single pixel itself.
    const Case cases[] = {
        { "100x60", 2, 128, 100, 60 }, { "100x60", 7, 127, 100, 60 }, { "100x60", 8, 127, 100, 60 },
        { "100x60", 9, 127, 100, 60 }, { "100x60", 10, 127, 100, 60 }, { "1x1", 2, 128, 1, 1 },
        { "1x1", 7, 127, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " effect " + std::to_string(c.effect));
        RunResult r = RunIntro(std::to_string(c.effect), c.screen, c.steps + 2);
        ASSERT_EQ(r.status, 3) << r.output;
        EXPECT_EQ(IntroTimeline(r).fillTick, c.steps + 1);
        int squares = 0;
        for (const std::string& line : r.trace) {
            int hdc, x, y, right, bottom, cx, cy, src, xs, ys;
            // The skipped leading number is not counted by sscanf, so a full match gives 5 or 8. A
            // BitBlt line fails the first pattern at the name and is then tried with the second.
            if (std::sscanf(line.c_str(), "%*d Rectangle(0x%x, %d, %d, %d, %d)", &hdc, &x, &y, &right, &bottom) == 5 ||
                std::sscanf(line.c_str(), "%*d BitBlt(0x%x, %d, %d, %d, %d, 0x%x, %d, %d", &hdc, &x, &y, &cx, &cy, &src,
                            &xs, &ys) == 8) {
                // Rectangle reports its right and bottom edges, BitBlt a width and height, which
                // are converted here. These edges lie one past the last pixel, so right may equal
                // the width. A copy must also take its source from inside the area.
                if (line.find("BitBlt(") != std::string::npos) {
                    right = x + cx;
                    bottom = y + cy;
                    EXPECT_TRUE(xs >= 0 && ys >= 0 && xs + cx <= c.width && ys + cy <= c.height) << line;
                }
                EXPECT_TRUE(x >= 0 && y >= 0 && right <= c.width && bottom <= c.height) << line;
                ++squares;
            }
        }
        // This also guards the parsing: if no trace line matched the patterns, the count would be
        // 0 and not 127 or 128.
        EXPECT_EQ(squares, c.steps);   // one square or copy a step
    }
}

// Apart from -3, the value is taken modulo 14, with the remainder keeping its sign as in C++: -15
// gives -1, which is black, and -14 gives 0, which is effect 0.
TEST(Intro, IntroTypeChoosesTheEffect)
{
    struct Case { const char* introType; int fillTick; int firstCircleTick; const char* why; };
    const Case cases[] = {
        { "-3", 0, 1, "no intro: circles on the first tick, nothing filled" },
        { "-2", 1, 2, "black at once" },
        { "13", 1, 2, "" },
        { "27", 1, 2, "27 mod 14 = 13" },
        { "-4", 1, 2, "negative: black" },
        { "-15", 1, 2, "-15 mod 14 = -1: black" },
        { "14", 241, 242, "14 mod 14 = 0: the closing frame" },
        { "-14", 241, 242, "remainder 0" },
        { "15", 33, 34, "the frame grid" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.introType) + " " + c.why);
        // The run ends right after the first circles are due; for -3 that is a single tick.
        RunResult r = RunIntro(c.introType, "640x480", c.firstCircleTick);
        Timeline t = IntroTimeline(r);
        EXPECT_EQ(t.fillTick, c.fillTick);
        EXPECT_EQ(t.firstCircleTick, c.firstCircleTick);
        // The key is left as it was.
        EXPECT_EQ(module_test::ini_value(r.ini(), "Screen Saver.Korvane", "introType"), std::string(c.introType));
    }
}

TEST(Intro, AMissingOrRandomKeyIsWrittenBackAndPlaysSomeEffect)
{
    for (const char* introType : { "", "-1" }) {
        SCOPED_TRACE(std::string("introType \"") + introType + "\"");
        // The longest effect has 384 steps and shows circles on tick 386, so 400 ticks are enough
        // whichever is chosen.
        RunResult r = RunIntro(introType, "640x480", 400);
        EXPECT_EQ(module_test::ini_value(r.ini(), "Screen Saver.Korvane", "introType"), std::string("-1"));
        Timeline t = IntroTimeline(r);
        // Steps + 1 for the effects on this screen. Some share a number, as 3 and 4 do with 121
        // and 7 to 10 with 128, so the list is shorter than the number of effects.
        const int possible[] = { 241, 33, 129, 121, 81, 128, 8, 385, 1 };
        EXPECT_NE(std::find(std::begin(possible), std::end(possible), t.fillTick), std::end(possible)) << t.fillTick;
        EXPECT_EQ(t.firstCircleTick, t.fillTick + 1);
    }
}

TEST(Intro, TheSuppressedFirstEraseLeavesTheDesktop)
{
    // The snapshot at 50 ms comes before the first tick at 100. The run goes on through that tick,
    // so the FillRect count covers it too.
    RunResult r = RunIntro("-3", "640x480", 1, { { 50, "before.png" } });
    std::optional<Picture> before = r.snapshot("before.png");
    ASSERT_TRUE(before);
    EXPECT_LT(before->count(Black), before->width * before->height / 2) << "the desktop shows, not black";
    EXPECT_EQ(r.count("FillRect"), 0u);
}

// Builds the expected picture pixel by pixel from the desktop snapshot and compares the whole
// screen with it.
TEST(Intro, WhatTheEffectsLeaveAfterSomeSteps)
{
    // The desktop before the first tick, then the picture after k steps (tick k at k * 100 ms).
    struct Case { int effect; int k; };
    const Case cases[] = { { 0, 10 }, { 1, 5 }, { 3, 10 }, { 4, 10 }, { 5, 10 }, { 6, 10 }, { 11, 1 }, { 11, 2 }, { 13, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect) + " after " + std::to_string(c.k));
        // For k = 10 the second snapshot is due at 1050 ms, after tick 10 and at the very moment
        // RunIntro ends the run.
        RunResult r = RunIntro(std::to_string(c.effect), "640x480", c.k, { { 50, "desk.png" }, { c.k * 100 + 50, "after.png" } });
        std::optional<Picture> desk = r.snapshot("desk.png");
        std::optional<Picture> after = r.snapshot("after.png");
        ASSERT_TRUE(desk && after);
        const int w = after->width, h = after->height;
        // Differences are counted, so a failure reports one number and not up to 640 * 480 =
        // 307200 messages.
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Pixel expected;
                // The distance to the nearest edge, 0 on the outermost pixels, so frame i is made
                // of the pixels with inset i. At (5, 470) it is min(5, 470, 634, 9) = 5.
                const int inset = std::min({ x, y, w - 1 - x, h - 1 - y });
                switch (c.effect) {
                case 0:   // frames 0 .. k-1 from every edge
                    expected = inset < c.k ? Black : desk->at(x, y);
                    break;
                case 1:   // frames at insets i mod 32 < k
                    // After 5 steps the insets 0 to 4, 32 to 36, 64 to 68 and so on are black,
                    // since the frames of one step lie 32 pixels apart.
                    expected = inset % 32 < c.k ? Black : desk->at(x, y);
                    break;
                case 3:
                    // The picture moves down 4 rows per step. After 10 steps rows 0 to 39 are
                    // black and row 40 shows the desktop's row 0.
                    expected = y < 4 * c.k ? Black : desk->at(x, y - 4 * c.k);
                    break;
                case 4:
                    expected = y >= h - 4 * c.k ? Black : desk->at(x, y + 4 * c.k);
                    break;
                case 5:
                    // Sideways the step is 8 columns, so after 10 steps column 80 shows the
                    // desktop's column 0.
                    expected = x < 8 * c.k ? Black : desk->at(x - 8 * c.k, y);
                    break;
                case 6:
                    expected = x >= w - 8 * c.k ? Black : desk->at(x + 8 * c.k, y);
                    break;
                case 11:  // a black ring of 32 per step around the shrunken picture
                    // The shrunken picture inside is scaled, so its pixels cannot be taken from
                    // the desktop one to one and are left out. After 2 steps only insets 0 to 63
                    // are checked.
                    if (inset >= 32 * c.k)
                        continue;
                    expected = Black;
                    break;
                // Effect 13 has no steps, so its first tick is already the fill and the whole
                // screen is black.
                default:
                    expected = Black;
                }
                wrong += !(after->at(x, y) == expected);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}
