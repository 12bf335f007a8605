// The saver on a headless sway, as a user meets it: over every output within a second, from
// the desktop as it was, above windows that open later; the pointer's rest, a small move and a
// larger one, a click, a key, the unlock prompt, keyboards and seats that come later, a signal
// and the compositor's end; two outputs, outputs that come and go, an output scale of 2, an
// idle daemon; no compositor at all, and one without seat or screencopy (weston).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

#include "platform/display/png.h"
#include "tests/platform/display/wayland/sway_desktop.h"

namespace {

using wl_test::eventually;
using wl_test::SwayDesktop;
using wl_test::Tessaring;

// An intro that keeps the desktop for `speed` ms, then black with circles a tick every `speed` ms.
std::string ini(int speed, bool protect = false)
{
    return "[Screen Saver.Korvane]\nintroType=-2\n[Screen Saver.Korvane Tsrg]\nSpeed=" + std::to_string(speed) +
           "\nPWProtected=" + (protect ? "1" : "0") + "\n";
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

    Tessaring saver(desk.client_env(), ini(30000));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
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
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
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
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    ASSERT_TRUE(desk.client("click"));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, AKeyEndsItTenStartsInARow)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    for (int i = 0; i < 10; ++i) {
        Tessaring saver(desk.client_env(), ini(100));
        ASSERT_TRUE(saver.start({"/s"}));
        ASSERT_TRUE(desk.saver_shown()) << saver.errors();
        ASSERT_TRUE(desk.tool({"wtype", "x"}));
        const auto typed = std::chrono::steady_clock::now();
        ASSERT_EQ(saver.wait_exit(), 0) << "start " << i << ": " << saver.errors();
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed).count(),
                  200);
    }
}

TEST(SaverOnWayland, WithAPasswordAKeyOpensThePromptWhichKeepsTheKeyboardAboveANewWindow)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk.client_env(), ini(200, true));   // no password stored: an empty one unlocks
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    ASSERT_TRUE(desk.tool({"wtype", "x"}));
    constexpr uint32_t kGrey = 0xC0C0C0;   // the prompt's face
    auto prompt_shown = [&] {
        const auto shot = desk.screenshot();
        return shot && std::count(shot->pixels().begin(), shot->pixels().end(), kGrey) > 1000;
    };
    ASSERT_TRUE(eventually(prompt_shown)) << "the unlock prompt is on the screen";
    // A window that opens meanwhile neither covers the prompt nor takes its keyboard.
    ASSERT_TRUE(desk.client("window 00ff00"));
    EXPECT_TRUE(prompt_shown());
    ASSERT_TRUE(desk.tool({"wtype", "-k", "Return"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, AKeyboardThatComesDuringTheRunIsHeard)
{
    wl_test::SwayOptions o;
    o.input = false;   // a seat without keyboard or pointer
    SwayDesktop desk(o);
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    ASSERT_TRUE(desk.add_input()) << desk.problem();
    ASSERT_TRUE(saver.running());
    ASSERT_TRUE(desk.tool({"wtype", "x"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, ASeatThatComesDuringTheRunIsHeard)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    // The keyboards go to a seat of their own, which the compositor makes now.
    ASSERT_TRUE(desk.swaymsg({"seat", "seat1", "attach", "*"}));
    ASSERT_TRUE(desk.swaymsg({"seat", "seat1", "fallback", "true"}));
    ASSERT_TRUE(saver.running());
    ASSERT_TRUE(desk.tool({"wtype", "x"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, ASignalEndsItWithinATenthOfASecond)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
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
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    desk.kill_compositor();
    EXPECT_EQ(saver.wait_exit(), 7);
    EXPECT_EQ(saver.errors(), "tessaring: the Wayland compositor went away\n");
}

// A picture whose every pixel differs from its neighbours: a stretch or a shift shows.
surface::Surface pattern(int w, int h)
{
    surface::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.set_pixel(x, y, static_cast<uint32_t>((x * 0x050301 + y * 0x010507) & 0xFFFFFF));
    return s;
}

surface::Surface part(const surface::Surface& s, const surface::Rect& r)
{
    surface::Surface out(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            out.set_pixel(x, y, s.pixel(r.left + x, r.top + y));
    return out;
}

TEST(SaverOnWayland, TwoOutputsEachShowTheirPartOfTheScreenUnstretched)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    ASSERT_TRUE(desk.swaymsg({"create_output"}));
    ASSERT_TRUE(desk.swaymsg({"output", "HEADLESS-2", "mode", "320x240", "position", "640", "0"}));
    // The screen is the layout's bounding box, 960 x 480; the given desktop is its first frame.
    const surface::Surface picture = pattern(960, 480);
    Tessaring saver(desk.client_env(), ini(30000));
    const std::string file = desk.dir() + "/desktop.png";
    ASSERT_TRUE(display::write_png(picture, file));
    ASSERT_TRUE(saver.start({"--desktop", file, "/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    EXPECT_EQ(saver.errors(), "");

    const auto left = desk.screenshot("HEADLESS-1");
    const auto right = desk.screenshot("HEADLESS-2");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(same(*left, part(picture, {0, 0, 640, 480})));
    EXPECT_TRUE(same(*right, part(picture, {640, 0, 960, 240})));
}

TEST(SaverOnWayland, AnOutputThatComesDuringTheRunIsCoveredAndOneThatGoesIsLetGo)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    const surface::Surface picture = pattern(640, 480);
    Tessaring saver(desk.client_env(), ini(30000));
    const std::string file = desk.dir() + "/desktop.png";
    ASSERT_TRUE(display::write_png(picture, file));
    ASSERT_TRUE(saver.start({"--desktop", file, "/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();

    ASSERT_TRUE(desk.swaymsg({"create_output"}));
    ASSERT_TRUE(desk.swaymsg({"output", "HEADLESS-2", "mode", "320x240", "position", "640", "0"}));
    // The screen grows to 960 x 480, the saver's window with it, and the new part is the saver's.
    EXPECT_TRUE(eventually([&] {
        const auto right = desk.screenshot("HEADLESS-2");
        return right && right->width() == 320 && right->pixel(300, 200) == 0;
    })) << "the new output shows the saver, not the compositor's background";
    EXPECT_TRUE(saver.running());

    // It goes again: the screen shrinks back, the saver goes on over the first output.
    ASSERT_TRUE(desk.swaymsg({"output", "HEADLESS-2", "disable"}));
    ASSERT_TRUE(desk.client("window 00ff00"));
    const auto left = desk.screenshot("HEADLESS-1");
    ASSERT_TRUE(left);
    EXPECT_NE(left->pixel(320, 240), 0x00FF00u) << "the saver still covers the first output";
    ASSERT_TRUE(desk.tool({"wtype", "x"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnWayland, AnOutputScaleOfTwoShowsEachScreenPixelAsTwoByTwo)
{
    wl_test::SwayOptions o;
    o.mode = "640x480";
    o.scale = 2;   // 320 x 240 logical pixels
    SwayDesktop desk(o);
    SKIP_WITHOUT_SWAY(desk);
    const surface::Surface picture = pattern(320, 240);
    Tessaring saver(desk.client_env(), ini(30000));
    const std::string file = desk.dir() + "/desktop.png";
    ASSERT_TRUE(display::write_png(picture, file));
    ASSERT_TRUE(saver.start({"--desktop", file, "/s"}));
    ASSERT_TRUE(desk.saver_shown()) << saver.errors();
    const auto shot = desk.screenshot("HEADLESS-1");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 640);
    bool crisp = true;
    for (int y = 0; y < 480 && crisp; ++y)
        for (int x = 0; x < 640 && crisp; ++x)
            crisp = shot->pixel(x, y) == picture.pixel(x / 2, y / 2);
    EXPECT_TRUE(crisp);
}

TEST(SaverOnWayland, AnIdleDaemonStartsIt)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring saver(desk.client_env(), ini(100));
    std::string out;
    // The daemon runs as long as the test; one second without input starts the saver.
    const std::string command = saver.command_line({"/s"});
    ASSERT_TRUE(desk.tool({"sh", "-c", "swayidle -w timeout 1 \"$0\" >/dev/null 2>&1 & echo $!", command}, &out));
    const pid_t daemon = static_cast<pid_t>(std::stol(out));
    ASSERT_TRUE(desk.saver_shown()) << "swayidle did not start it";
    ASSERT_TRUE(desk.tool({"wtype", "x"}));
    EXPECT_TRUE(saver.wait_for_trace("live at the end")) << "the key ends it";
    kill(daemon, SIGTERM);
}

TEST(SaverOnWayland, ACompositorThatIsNotThereIsOneLineAndItsOwnStatus)
{
    test_support::ScratchDir empty("tess-wl");
    Tessaring saver({{"XDG_RUNTIME_DIR", empty.path()}, {"WAYLAND_DISPLAY", "wayland-none"}, {"DISPLAY", ""}});
    ASSERT_TRUE(saver.start({"/s"}));
    EXPECT_EQ(saver.wait_exit(), 7);
    EXPECT_EQ(saver.errors(), "tessaring: cannot connect to the Wayland display wayland-none: No such file or directory\n");
}

TEST(SaverOnWayland, ACompositorWithoutSeatOrScreencopyRunsItWithoutInputAndSaysSo)
{
    wl_test::WestonDesktop desk;
    if (desk.weston_missing())
        GTEST_SKIP() << desk.problem();
    ASSERT_EQ(desk.problem(), "");
    Tessaring saver(desk.client_env(), ini(100));
    ASSERT_TRUE(saver.start({"--stop-at", "300", "/s"}));
    EXPECT_EQ(saver.wait_exit(), 3) << saver.errors();
    EXPECT_EQ(saver.errors(),
              "tessaring: cannot read the screen from this Wayland compositor (it offers no wlr-screencopy): the saver "
              "starts from the built-in desktop picture (--desktop FILE.png gives another)\n"
              "tessaring: the Wayland compositor offers no seat: the saver runs without keyboard or mouse (a signal "
              "ends it)\n");
}

}  // namespace
