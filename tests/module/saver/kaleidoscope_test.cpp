// The circle chain end to end, read from the Ellipse calls of each tick (no intro): centres,
// radii, bounces and clamps, the mirrored copies and the painting out of the oldest circle.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tests/support/module_run.h"

using module_test::RunOptions;
using module_test::RunResult;

namespace {

using Box = std::array<long, 4>;

// Ellipse boxes by the virtual time of their tick.
std::map<long, std::vector<Box>> EllipsesByTick(const RunResult& r)
{
    // The map sorts by time, so its first entry is the first tick and its last the newest; within
    // a tick the boxes keep the order of the calls.
    std::map<long, std::vector<Box>> ticks;
    for (const std::string& line : r.calls("Ellipse")) {
        std::vector<long> n = module_test::call_numbers(line);
        // The time of the tick leads the line, which is where stol reads it. Ellipse takes a DC
        // before the four edges of its box, so n[0] is skipped; a line with fewer than five
        // numbers is passed over.
        if (n.size() >= 5)
            ticks[std::stol(line)].push_back({ n[1], n[2], n[3], n[4] });
    }
    return ticks;
}

RunResult RunSaver(const std::string& settings, long ticks, const std::string& screen = "640x480")
{
    RunOptions o;
    o.tail = "/s";
    o.screen = screen;
    // The settings go in last and so land in the Tsrg section; each needs its own line end.
    // Speed=100 sets the 100 ms tick that the stop time below counts on.
    o.control_ini = "[Screen Saver.Korvane]\nintroType=-3\n[Screen Saver.Korvane Tsrg]\nSpeed=100\n" + settings;
    // The extra 50 ms stop the run halfway between two ticks. For 3 ticks it ends at 350 ms: the
    // tick at 300 has run and the one at 400 has not.
    o.stop_at_ms = ticks * 100 + 50;
    return module_test::run(o);
}

struct Circle { long x, y, r; };

// The newest circle of a tick: its four mirrored boxes are the last four Ellipse calls.
Circle NewCircle(const std::vector<Box>& boxes)
{
    // The boxes must number at least four, since the unsigned size would wrap below that. The
    // unmirrored copy comes first of its four, so this is the circle's true place: { 0, 0, 64, 64
    // } gives centre (32, 32) and radius 32.
    const Box& b = boxes[boxes.size() - 4];
    return { (b[0] + b[2]) / 2, (b[1] + b[3]) / 2, (b[2] - b[0]) / 2 };
}

}  // namespace

// The chain starts at (0, 0) and moves by (3, 5) a tick. Tick 1 reaches (3, 5), which is clamped
// to (32, 32); the next ticks go on from the clamped place, to (35, 37) and (38, 42).
TEST(Kaleidoscope, DefaultSettingsStartAtTheClampedCornerAndShrink)
{
    RunResult r = RunSaver("", 3);
    EXPECT_EQ(r.status, 3) << r.output;
    auto ticks = EllipsesByTick(r);
    // This must stop the test on a mismatch, because the loop below indexes expected by tick.
    ASSERT_EQ(ticks.size(), 3u);
    const Circle expected[] = { { 32, 32, 32 }, { 35, 37, 31 }, { 38, 42, 30 } };
    int i = 0;
    for (const auto& [ms, boxes] : ticks) {
        SCOPED_TRACE(ms);
        ASSERT_EQ(boxes.size(), 4u);   // nothing painted out before the chain is full
        Circle c = NewCircle(boxes);
        EXPECT_EQ(c.x, expected[i].x);
        EXPECT_EQ(c.y, expected[i].y);
        EXPECT_EQ(c.r, expected[i].r);
        ++i;
    }
    // Unchanged, mirrored left to right, both ways, top to bottom.
    const std::vector<Box> first = ticks.begin()->second;
    EXPECT_EQ(first[0], (Box{ 0, 0, 64, 64 }));
    // A mirrored edge is the screen size minus the original edge: 640 - 64 = 576 across and 480 -
    // 64 = 416 down.
    EXPECT_EQ(first[1], (Box{ 576, 0, 640, 64 }));
    EXPECT_EQ(first[2], (Box{ 576, 416, 640, 480 }));
    EXPECT_EQ(first[3], (Box{ 0, 416, 64, 480 }));
}

TEST(Kaleidoscope, BouncesOnTheUnclampedCentreAndClampsStrictly)
{
    struct Case { const char* settings; int tick; Circle expected; const char* why; };
    // The clamp keeps a margin of 32 even when the radius is smaller: at tick 2 of the first case
    // the radius is 31 and the centre still stops at 480 - 32 = 448. The step turns in the same
    // tick, so tick 3 gives 448 - 5 = 443.
    const Case cases[] = {
        { "xPosition=100\nyPosition=440\n", 1, { 103, 445, 32 }, "445 + 32 < 480: no bounce yet" },
        { "xPosition=100\nyPosition=440\n", 2, { 106, 448, 31 }, "450 bounces and is clamped to 448" },
        { "xPosition=100\nyPosition=440\n", 3, { 109, 443, 30 }, "the reversed step applies from here" },
        { "xPosition=5000\nyPosition=100\n", 1, { 608, 105, 32 }, "far outside: clamped and reversed" },
        { "xPosition=5000\nyPosition=100\n", 2, { 605, 110, 31 }, "moving back at -3" },
        { "xPosition=100\nyPosition=443\n", 1, { 103, 448, 32 }, "448 + 32 = 480 touches: bounce, no clamp" },
        { "xPosition=100\nyPosition=443\n", 2, { 106, 443, 31 }, "" },
        { "xPosition=100\nyPosition=100\nyVelocity=-5\n", 2, { 106, 90, 31 }, "upward movement" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " tick " + std::to_string(c.tick) + ": " + c.why);
        // The run ends right after the tick in question, so the last entry of the map is the one
        // to compare.
        RunResult r = RunSaver(c.settings, c.tick);
        auto ticks = EllipsesByTick(r);
        ASSERT_EQ(ticks.size(), static_cast<size_t>(c.tick));
        Circle got = NewCircle(std::prev(ticks.end())->second);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.r, c.expected.r);
    }
}

// The start radius 32 is seen once. From there it falls by one a tick to 1 at index 31, climbs to
// 31 at index 61 and is back at 1 at index 91, a period of 60 ticks.
TEST(Kaleidoscope, RadiusPulsesBetweenOneAndThirtyOne)
{
    RunResult r = RunSaver("xVelocity=0\nyVelocity=0\nusedObjects=32\n", 95);
    std::vector<long> radii;
    for (const auto& [ms, boxes] : EllipsesByTick(r))
        radii.push_back(NewCircle(boxes).r);
    ASSERT_EQ(radii.size(), 95u);
    EXPECT_EQ(radii[0], 32);
    EXPECT_EQ(radii[1], 31);
    EXPECT_EQ(radii[30], 2);
    EXPECT_EQ(radii[31], 1);
    EXPECT_EQ(radii[32], 2);
    EXPECT_EQ(radii[61], 31);   // the top of the triangle, 60 ticks on
    EXPECT_EQ(radii[62], 30);
    EXPECT_EQ(radii[91], 1);
}

TEST(Kaleidoscope, TheOldestCircleIsPaintedOutOnceTheChainIsFull)
{
    struct Case { const char* used; int fullTick; const char* why; };
    const Case cases[] = {
        { "usedObjects=5\n", 5, "the default chain" },
        { "usedObjects=1\n", 1, "one circle on screen: the seed goes on tick 1" },
        { "usedObjects=99\n", 32, "a stored count above 32 keeps to the 33-slot ring" },
        { "usedObjects=0\n", 1, "a stored count below 1 is taken as 1" },
        { "usedObjects=-7\n", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.used) + c.why);
        // Two ticks beyond the full chain show that the painting out goes on once it has begun.
        RunResult r = RunSaver(c.used, c.fullTick + 2);
        auto ticks = EllipsesByTick(r);
        ASSERT_EQ(ticks.size(), static_cast<size_t>(c.fullTick + 2));
        int tick = 1;
        for (const auto& [ms, boxes] : ticks) {
            SCOPED_TRACE(tick);
            // A full chain paints out the four copies of the old circle before it draws the four
            // new ones, hence eight boxes.
            EXPECT_EQ(boxes.size(), tick < c.fullTick ? 4u : 8u);
            ++tick;
        }
        // The first erase paints out the seed: the start position with radius 32.
        const std::vector<Box>& full = std::next(ticks.begin(), c.fullTick - 1)->second;
        // The seed is kept unclamped at (0, 0), so its box runs from -32 to 32, unlike the first
        // drawn circle at { 0, 0, 64, 64 }.
        EXPECT_EQ(full[0], (Box{ -32, -32, 32, 32 }));
    }
    // From then on each tick paints out the circle drawn n ticks before.
    RunResult r = RunSaver("usedObjects=3\n", 6);
    auto ticks = EllipsesByTick(r);
    std::vector<std::vector<Box>> byTick;
    for (auto& [ms, boxes] : ticks)
        byTick.push_back(boxes);
    ASSERT_EQ(byTick.size(), 6u);
    // Index t holds tick t + 1. With three circles tick 3 erases the seed, so the comparison
    // starts at tick 4, whose first four boxes must equal the last four of tick 1.
    for (int t = 3; t < 6; ++t)
        EXPECT_EQ(std::vector<Box>(byTick[t].begin(), byTick[t].begin() + 4),
                  std::vector<Box>(byTick[t - 3].end() - 4, byTick[t - 3].end())) << "tick " << t + 1;
}

TEST(Kaleidoscope, EachTickMakesAndFreesItsOwnObjects)
{
    RunResult r = RunSaver("", 3);
    EXPECT_EQ(r.count("CreatePen"), 6u);
    EXPECT_EQ(r.count("CreateBrushIndirect"), 3u);
    // Two pens and one brush a tick make nine objects in three ticks, and each needs its own
    // delete.
    EXPECT_EQ(r.count("DeleteObject"), 9u);
    EXPECT_EQ(r.count("GetDC"), r.count("ReleaseDC"));
}
