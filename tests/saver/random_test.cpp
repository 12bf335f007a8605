// The program's random generator: its draws from the start state and after seeding.
#include <gtest/gtest.h>

#include "saver/random.h"

// Checks the saver's random generator, which keeps its state in one global: the first three draws
// for known states must match exactly, and a long run after a seed must stay within 0 to 32767.
TEST(SaverRandom, DrawsFollowTheLinearCongruenceFromStartAndSeed)
{
    struct Case { const char* name; bool seed; uint16_t value; int expected[3]; };
    const Case cases[] = {
        { "program start (state 1)", false, 0, { 41, 18467, 6334 } },
        { "seed 0", true, 0, { 38, 7719, 21238 } },
        { "seed 0xFFFF", true, 0xFFFF, { 17440, 23604, 14611 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the start state, since the draws of an earlier case would otherwise shift the
        // unseeded one.
        RandomGenerator = RandomState{};
        if (c.seed)
            SeedSaverRandom(c.value);
        for (int expected : c.expected)
            EXPECT_EQ(SaverRandom(), expected);
    }
}

TEST(SaverRandom, StaysWithinFifteenBitsOverAFullCycleOfTheHighBits)
{
    RandomGenerator = RandomState{};
    SeedSaverRandom(4711);
    for (int i = 0; i < 100000; ++i) {
        int r = SaverRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}
