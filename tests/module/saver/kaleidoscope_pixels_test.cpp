// One kaleidoscope tick on a small window, in process: the four copies are pixel-exact mirror
// images, and the outline colour wraps modulo 256.
#include <gtest/gtest.h>

#include "module/saver/kaleidoscope.h"
#include "module/saver/random.h"
#include "tests/support/user_env.h"

namespace {

constexpr int W = 64;
constexpr int H = 48;

// A seed whose first draw picks red and whose second grows it by 4 (modulus 5 for red).
uint16_t SeedGrowingRedBy4()
{
    for (uint32_t s = 0; s <= 0xFFFF; ++s) {
        SeedSaverRandom(static_cast<uint16_t>(s));
        const int k = SaverRandom() % 3;
        const int a = SaverRandom();
        if (k == 0 && a % 5 == 4)
            return static_cast<uint16_t>(s);
    }
    return 0;
}

void StartChain()
{
    Kaleidoscope = KaleidoscopeState{};
    Kaleidoscope.objectCount = 5;
    Kaleidoscope.xStep = 3;
    Kaleidoscope.yStep = 5;
    Kaleidoscope.circleRing[0] = { 0, 0, BaseRadius };
}

}  // namespace

TEST(KaleidoscopePixels, RedWrapsFrom254By4To2AndTheOutlineShowsIt)
{
    user_test::UserEnv env(W, H, user_test::With::RecordingClasses);
    HWND w = user_test::make_popup(0, 0, W, H);
    user_test::pump();

    StartChain();
    Kaleidoscope.penColour[0] = 254;
    SeedSaverRandom(SeedGrowingRedBy4());
    AnimateStep(w);
    EXPECT_EQ(Kaleidoscope.penColour[0], 2);
    EXPECT_EQ(Kaleidoscope.penColour[1], 128);
    EXPECT_EQ(Kaleidoscope.penColour[2], 192);

    int outline = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            outline += env.pixel(x, y) == 0x000280C0u;
    EXPECT_GT(outline, 0);
    DestroyWindow(w);
}

TEST(KaleidoscopePixels, TheFourCopiesMirrorAboutTheCentreLines)
{
    user_test::UserEnv env(W, H, user_test::With::RecordingClasses);
    HWND w = user_test::make_popup(0, 0, W, H);
    user_test::pump();
    RandomGenerator = RandomState{};
    StartChain();
    // Off-centre circles: the clamp puts the first at (32, 16) on this small area, later ones
    // move as far as the margins allow.
    const uint32_t background = env.pixel(0, 0);
    for (int tick = 0; tick < 3; ++tick) {
        AnimateStep(w);
        SCOPED_TRACE(tick);
        auto drawn = [&](int x, int y) { return env.pixel(x, y) != background; };
        int count = 0;
        int mismatches = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                count += drawn(x, y);
                mismatches += drawn(x, y) != drawn(W - 1 - x, y);
                mismatches += drawn(x, y) != drawn(x, H - 1 - y);
            }
        }
        EXPECT_GT(count, 40);
        EXPECT_LT(count, W * H / 2);
        EXPECT_EQ(mismatches, 0);
    }
    DestroyWindow(w);
}
