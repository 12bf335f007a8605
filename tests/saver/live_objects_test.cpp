// Thousands of ticks of every intro and of the kaleidoscope leave no pen, brush or DC behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

TEST(LiveObjects, EveryIntroAndTheKaleidoscopeReleaseWhatTheyMake)
{
    if (launcher_test::launcher_binary().empty())
        GTEST_SKIP() << "no program in this build";
    // -3 runs the kaleidoscope from the first tick; every other value plays its intro first.
    for (int intro = -3; intro <= 13; ++intro) {
        if (intro == -2 || intro == -1)
            continue;
        SCOPED_TRACE("introType=" + std::to_string(intro));
        LauncherRun run;
        run.write_file("windir/control.ini", "[Screen Saver.Korvane]\nintroType=" + std::to_string(intro) +
                                                 "\n[Screen Saver.Korvane Tsrg]\nusedObjects=32\n");
        // 2500 ticks of 100 ms: the longest intro (384 steps) and then the circles.
        auto result = run.run({"--clock", "0", "--stop-at", "250000", "--trace", run.path("trace.txt"), "/s"});
        ASSERT_EQ(result.status, 3) << result.err;
        auto trace = run.read_file("trace.txt");
        ASSERT_TRUE(trace);
        EXPECT_NE(trace->find("# live at the end: 0 GDI objects, 0 DCs more than at the start"), std::string::npos);
        // The balance is not an accident of an idle run: thousands of pens came and went.
        size_t pens = 0;
        for (size_t at = trace->find("CreatePen("); at != std::string::npos; at = trace->find("CreatePen(", at + 1))
            ++pens;
        EXPECT_GT(pens, 2000u);
    }
}

}  // namespace
