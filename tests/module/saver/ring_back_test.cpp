// RingBack: the ring index a number of places back, wrapping once past slot 0.
#include <gtest/gtest.h>

#include "module/saver/kaleidoscope.h"

TEST(RingBack, WrapsOncePastTheFirstSlot)
{
    struct Case { int16_t objectCount, index, steps, expected; };
    const Case cases[] = {
        { 5, 3, 1, 2 },
        { 5, 0, 1, 5 },    // the previous circle of slot 0 is the last slot
        { 5, 0, 5, 1 },    // the oldest circle, which the next tick overwrites
        { 5, 5, 5, 0 },
        { 5, 2, 0, 2 },
        { 1, 0, 1, 1 },    // two slots: the one circle of the chain is erased every tick
        { 1, 1, 1, 0 },
        { 32, 0, 32, 1 },
    };
    const KaleidoscopeState saved = Kaleidoscope;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.objectCount << " index " << c.index << " steps " << c.steps);
        Kaleidoscope.objectCount = c.objectCount;
        EXPECT_EQ(RingBack(c.index, c.steps), c.expected);
    }
    Kaleidoscope = saved;
}
