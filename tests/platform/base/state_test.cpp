// One reset puts every part of the base back where a fresh process starts it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/diagnostics.h"
#include "platform/base/file_lock.h"
#include "platform/base/state.h"
#include "platform/base/trace.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(BaseState, OneResetStartsEveryPartAfresh)
{
    test_support::ScratchDir dir{"tess-base-state"};
    const std::string first = dir.file("first.trace");
    base::VirtualClock clock(1'000'000);
    // The time is put far ahead so that the check for less than 70,000 after the reset can tell
    // the real clock from this one.
    clock.advance_to(70'000);
    base::set_clock(&clock);
    std::vector<std::string> heard;
    base::set_report_sink([&](const std::string& line) { heard.push_back(line); });
    base::report_once("said before");
    // Both limits are set away from their defaults of 3000 and 10000 ms; otherwise the checks
    // after the reset would pass without it.
    base::set_lock_wait_limit(std::chrono::milliseconds(5));
    base::set_lock_wait_ceiling(std::chrono::milliseconds(7));
    ASSERT_TRUE(base::trace::open(first));
    // The nesting and the reserved line are left open on purpose: either one surviving the reset
    // would show in the text of the second trace.
    base::trace::nest();
    (void)base::trace::reserve();   // a line still open at the reset

    base::reset_for_tests();
    EXPECT_FALSE(base::clock().is_virtual());
    EXPECT_LT(base::clock().now_ms(), 70'000u);
    EXPECT_EQ(base::lock_wait_limit(), std::chrono::milliseconds(3000));
    EXPECT_EQ(base::lock_wait_ceiling(), std::chrono::milliseconds(10000));
    EXPECT_FALSE(base::trace::enabled());
    testing::internal::CaptureStderr();
    // The same text again proves two things: the memory of what was already said is gone, since it
    // is printed at all, and so is the sink, since it goes to stderr and heard stays at one line.
    base::report_once("said before");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("said before"), std::string::npos);
    EXPECT_EQ(heard.size(), 1u);

    // A fresh trace: no indentation, no waiting line from before.
    const std::string second = dir.file("second.trace");
    ASSERT_TRUE(base::trace::open(second));
    EXPECT_TRUE(base::trace::enabled());
    base::trace::note("fresh");
    EXPECT_TRUE(base::trace::close());
    std::ifstream in(second);
    std::stringstream text;
    text << in.rdbuf();
    // Whatever stands before the first space is cut off, and the whole rest is compared, so
    // indentation or a second line would fail here.
    EXPECT_EQ(text.str().substr(text.str().find(' ')), " # fresh\n");
    base::reset_for_tests();
}

}  // namespace
