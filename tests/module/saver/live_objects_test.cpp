// Thousands of ticks of every intro and of the kaleidoscope leave no pen, brush or DC behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/module_run.h"

namespace {

TEST(LiveObjects, EveryIntroAndTheKaleidoscopeReleaseWhatTheyMake)
{
    // -3 runs the kaleidoscope from the first tick; every other value plays its intro first.
    for (int intro = -3; intro <= 13; ++intro) {
        if (intro == -2 || intro == -1)
            continue;
        SCOPED_TRACE("introType=" + std::to_string(intro));
        module_test::RunOptions o;
        o.tail = "/s";
        o.clock_seconds = 0;
        o.control_ini = "[Screen Saver.Korvane]\nintroType=" + std::to_string(intro)
                      + "\n[Screen Saver.Korvane Tsrg]\nusedObjects=32\n";
        // 2500 ticks of 100 ms: the longest intro (384 steps) and then the circles.
        o.stop_at_ms = 250000;
        const module_test::RunResult r = module_test::run(o);
        ASSERT_EQ(r.status, 3) << r.output;
        EXPECT_TRUE(std::any_of(r.trace.begin(), r.trace.end(), [](const std::string& line) {
            return line.ends_with(" # live at the end: 0 GDI objects, 0 DCs more than at the start");
        }));
        // The balance is not an accident of an idle run: thousands of pens came and went.
        EXPECT_GT(r.count("CreatePen"), 2000u);
    }
}

}  // namespace
