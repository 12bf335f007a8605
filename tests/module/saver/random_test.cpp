// The program's random generator: its draws from the start state and after seeding, and its period.
#include <gtest/gtest.h>

#include "module/saver/random.h"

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
        RandomGenerator = RandomState{};
        if (c.seed)
            SeedSaverRandom(c.value);
        for (int expected : c.expected)
            EXPECT_EQ(SaverRandom(), expected);
    }
}

namespace {

// The state's step as a map x -> mul * x + add modulo 2^32, composable without running it.
struct Step {
    uint32_t mul;
    uint32_t add;
    Step then(Step next) const { return { next.mul * mul, next.mul * add + next.add }; }
    uint32_t operator()(uint32_t x) const { return mul * x + add; }
};

Step Repeated(Step step, uint64_t times)
{
    Step result = { 1, 0 };
    for (; times; times >>= 1, step = step.then(step))
        if (times & 1)
            result = result.then(step);
    return result;
}

}  // namespace

// Hull and Dobell: a congruence modulo 2^32 runs through all 2^32 states exactly when its
// increment is odd and its multiplier is one more than a multiple of 4. The step composed with
// itself shows the same for the generator as it runs: 2^31 steps move every state tried, 2^32
// bring it back, so its cycle is 2^32 long.
TEST(SaverRandom, TheStateRunsAFullCycleOfTwoToThe32)
{
    EXPECT_EQ(RandomIncrement % 2, 1u);
    EXPECT_EQ(RandomMultiplier % 4, 1u);

    const Step step = { RandomMultiplier, RandomIncrement };
    RandomGenerator = RandomState{};
    SeedSaverRandom(4711);
    for (int i = 0; i < 1000; ++i) {
        const int r = SaverRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    EXPECT_EQ(Repeated(step, 1000)(4711), RandomGenerator.state) << "the step is the generator's";

    for (uint32_t state : { 0u, 1u, 4711u, RandomGenerator.state, 0xFFFFFFFFu }) {
        SCOPED_TRACE(state);
        EXPECT_NE(Repeated(step, uint64_t(1) << 31)(state), state);
        EXPECT_EQ(Repeated(step, uint64_t(1) << 32)(state), state);
    }
}
