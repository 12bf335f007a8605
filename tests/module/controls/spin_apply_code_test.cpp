// ApplySpinCode: a scroll code applied to a value and limited to the range.
#include <gtest/gtest.h>

#include "module/controls/spin_arrow.h"

// Runs one scroll code at a time through a small range and checks both the value returned and the
// status left in the range: 0 for unchanged limits, 2 for a cut at the maximum, 4 for a raise to
// the minimum, 1 for an unknown code. An unknown code keeps status 1 even when the value is cut,
// as 12 to 10.
TEST(ApplySpinCode, AppliesTheCodeThenCutsToTheRange)
{
    struct Case { int16_t code, value, expected; uint8_t status; const char* why; };
    const Case cases[] = {
        { 0, 10, 10, 2, "line up at the maximum is cut" },
        { 1, 0, 0, 4, "line down at the minimum is raised" },
        { 0, 5, 6, 0, "line up within the range" },
        { 2, 5, 10, 2, "page up past the maximum" },
        { 3, 5, 0, 4, "page down past the minimum" },
        { 4, 1, 3, 0, "thumb position" },
        { 5, 1, 7, 0, "thumb track" },
        { 6, 3, 10, 0, "top gives the maximum" },
        { 7, 3, 0, 0, "bottom gives the minimum" },
        { 8, 5, 5, 0, "end scroll changes nothing" },
        { 9, 5, 5, 1, "an unknown code is reported" },
        { -1, 12, 10, 1, "an unknown code still keeps the value in range" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Built anew for each case, with a status no case expects, so an expected 0 shows that the
        // call wrote it.
        SpinRange range = { 1, -1, 8, -8, 10, 0, 3, 7, 0xFF };
        EXPECT_EQ(ApplySpinCode(c.code, c.value, &range), c.expected);
        EXPECT_EQ(range.status, c.status);
    }
}

TEST(ApplySpinCode, WrapsTheSumAndTestsTheMaximumFirst)
{
    // 32767 + 1 becomes -32768, which is the minimum itself, so no limit applies.
    SpinRange wrap = { 1, -1, 0, 0, 32767, -32768, 0, 0, 0 };
    EXPECT_EQ(ApplySpinCode(0, 32767, &wrap), -32768);   // 16-bit sum wraps
    EXPECT_EQ(wrap.status, 0);

    // 5 is above the maximum 0 and becomes 0, and is not then raised to the minimum 10. -5 passes
    // the maximum test and is raised to 10.
    SpinRange inverted = { 1, -1, 0, 0, 0, 10, 0, 0, 0 };   // maximum below minimum
    EXPECT_EQ(ApplySpinCode(8, 5, &inverted), 0);
    EXPECT_EQ(inverted.status, 2);
    EXPECT_EQ(ApplySpinCode(8, -5, &inverted), 10);
    EXPECT_EQ(inverted.status, 4);
}
