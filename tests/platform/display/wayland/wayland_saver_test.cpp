// The saver on a headless sway, as a user meets it: over every output within a second, from
// the desktop as it was, above windows that open later; the pointer's rest, a small move and a
// larger one, a key, a signal and the compositor's end.
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

#include "tests/platform/display/wayland/sway_desktop.h"

namespace {

using wl_test::eventually;
using wl_test::SwayDesktop;
using wl_test::Tessaring;

// An intro that keeps the desktop for `speed` ms, then black with circles a tick every `speed` ms.
std::string ini(int speed)
{
    return "[Screen Saver.Korvane]\nintroType=-2\n[Screen Saver.Korvane Tsrg]\nSpeed=" + std::to_string(speed) +
           "\nPWProtected=0\n";
}

bool same(const surface::Surface& a, const surface::Surface& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

TEST(SaverOnWayland, CoversTheOutputWithinASecondFromTheDesktopAsItWasAndStaysAboveANewWindow)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    ASSERT_TRUE(desk.client("window ff0000"));
    std::optional<surface::Surface> before;
    ASSERT_TRUE(eventually([&] { return (before = desk.screenshot()) && before->pixel(320, 240) == 0xFF0000; }))
        << "the test window is on the desktop";

    Tessaring saver(desk, ini(30000));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(saver.wait_until_shown()) << saver.errors();
    const auto shown = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(shown - start).count(), 1000);
    EXPECT_EQ(saver.errors(), "");

    // Another window makes the compositor tile the desktop anew, under the saver.
    ASSERT_TRUE(desk.client("window 00ff00"));
    const auto during = desk.screenshot();
    ASSERT_TRUE(during);
    EXPECT_TRUE(same(*during, *before)) << "the first frame is the desktop as it was, and stays above";

    ASSERT_TRUE(desk.tool({"wtype", "-k", "Escape"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, NeitherTheEnterNorARestingPointerNorTwoPixelsEndItFivePixelsDo)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    ASSERT_TRUE(desk.client("at 100 100 640 480"));
    Tessaring saver(desk, ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(saver.wait_until_shown()) << saver.errors();
    // Ticks go by with the pointer resting where it entered.
    ASSERT_TRUE(saver.wait_for_trace("WM_TIMER")) << saver.errors();
    ASSERT_TRUE(desk.client("move 2 0"));
    ASSERT_TRUE(saver.wait_for_trace("GetCursorPos")) << "the saver never heard the pointer";
    EXPECT_TRUE(saver.running()) << "two pixels from where it entered";
    ASSERT_TRUE(desk.client("move 5 0"));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, AClickEndsIt)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk, ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(saver.wait_until_shown()) << saver.errors();
    ASSERT_TRUE(desk.client("click"));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, AKeyEndsItTenStartsInARow)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    for (int i = 0; i < 10; ++i) {
        Tessaring saver(desk, ini(100));
        ASSERT_TRUE(saver.start({"/s"}));
        ASSERT_TRUE(saver.wait_until_shown()) << saver.errors();
        ASSERT_TRUE(desk.tool({"wtype", "x"}));
        const auto typed = std::chrono::steady_clock::now();
        ASSERT_EQ(saver.wait_exit(), 0) << "start " << i << ": " << saver.errors();
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed).count(),
                  200);
    }
}

TEST(SaverOnWayland, ASignalEndsItWithinATenthOfASecond)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk, ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(saver.wait_until_shown()) << saver.errors();
    const auto sent = std::chrono::steady_clock::now();
    saver.signal(SIGTERM);
    EXPECT_EQ(saver.wait_exit(), 5);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count(),
              100);
}

TEST(SaverOnWayland, TheCompositorGoingAwayEndsItWithItsOwnStatusAndOneLine)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk, ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(saver.wait_until_shown()) << saver.errors();
    desk.kill_compositor();
    EXPECT_EQ(saver.wait_exit(), 7);
    EXPECT_EQ(saver.errors(), "tessaring: the Wayland compositor went away\n");
}

}  // namespace
