// The saver on a real X server, as a user meets it: the desktop that was there, then black, then
// circles; the mouse and every key end it; a window manager can neither end it nor cover it, and
// another program neither hide, move nor shrink it; it follows the screen's size; the close of a
// window manager gets no further than the password prompt; a lost connection ends it with 7;
// every start shows its window, and one beside a running saver none; every monitor is covered;
// a dense screen gets bigger pixels.
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/platform/display/sdl/x_desktop.h"

namespace {

using x_test::eventually;
using x_test::Tessaring;
using x_test::XDesktop;

constexpr uint32_t kRoot = 0x203040;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kGrey = 0xC0C0C0;   // a dialog's face

// Black at once, then a tick every `speed` ms.
std::string ini(int speed, bool protect = false)
{
    return "[Screen Saver.Korvane]\nintroType=-2\n[Screen Saver.Korvane Tsrg]\nSpeed=" + std::to_string(speed) +
           "\nPWProtected=" + (protect ? "1" : "0") + "\n";
}

size_t count(const surface::Surface& s, uint32_t colour)
{
    size_t n = 0;
    for (uint32_t p : s.pixels())
        n += p == colour;
    return n;
}

x_test::ServerOptions with_window_manager()
{
    x_test::ServerOptions o;
    o.window_manager = true;
    return o;
}

// Moves the pointer until the saver has taken its origin, so that the next move is measured.
void arm_mouse(XDesktop& desk, Tessaring& saver)
{
    ASSERT_TRUE(desk.tool({"xdotool", "mousemove_relative", "--", "1", "0"}));
    ASSERT_TRUE(saver.wait_for_trace("GetCursorPos")) << "the saver never heard the mouse";
}

TEST(SaverOnX11, ShowsTheDesktopThenBlackThenCirclesAndAMouseJumpEndsIt)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    desk.fill_root(kRoot);
    ASSERT_NE(desk.make_window(40, 40, 200, 120, kRed), 0u);
    Tessaring saver(desk, ini(1500));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();

    const auto first = desk.screenshot();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixel(100, 100), kRed) << "the saver starts on the desktop that was there";
    EXPECT_EQ(first->pixel(500, 400), kRoot);
    EXPECT_TRUE(eventually([&] { return desk.pixel_is(100, 100, 0); })) << "the intro turns it black";
    EXPECT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && count(*shot, 0) < static_cast<size_t>(640 * 480);
    })) << "circles follow";

    arm_mouse(desk, saver);
    ASSERT_TRUE(saver.running());
    ASSERT_TRUE(desk.tool({"xdotool", "mousemove_relative", "--", "10", "0"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
    EXPECT_TRUE(eventually([&] { return desk.pixel_is(100, 100, kRed); })) << "the desktop is back";
}

TEST(SaverOnX11, UnderAWindowManagerNeitherASmallMoveNorANewWindowEndsIt)
{
    XDesktop desk(with_window_manager());
    SKIP_WITHOUT_DESKTOP(desk);
    desk.fill_root(kRoot);
    Tessaring saver(desk, ini(200));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();
    ASSERT_TRUE(eventually([&] { return desk.pixel_is(10, 10, 0); })) << "the saver runs";
    arm_mouse(desk, saver);

    // The window manager maps it on top and gives it the focus; the saver takes the top back.
    ASSERT_NE(desk.make_window(100, 100, 200, 150, kGreen), 0u);
    EXPECT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && count(*shot, kGreen) == 0;
    })) << "the saver stays above other windows";

    const size_t reads = saver.trace_count("GetCursorPos");
    ASSERT_TRUE(desk.tool({"xdotool", "mousemove_relative", "--", "1", "0"}));
    ASSERT_TRUE(eventually([&] { return saver.trace_count("GetCursorPos") > reads; }));
    EXPECT_TRUE(saver.running()) << "two pixels from the origin, with a window that appeared";

    ASSERT_TRUE(desk.tool({"xdotool", "mousemove_relative", "--", "10", "0"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnX11, AnotherProgramCanNeitherHideNorMoveNorShrinkItNorTakeItsKeyboard)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    desk.fill_root(kRoot);
    Tessaring saver(desk, ini(200));
    ASSERT_TRUE(saver.start({"/s"}));
    const auto window = desk.find_window("Tessaring");
    ASSERT_TRUE(window) << saver.errors();
    const std::string id = std::to_string(*window);
    ASSERT_TRUE(eventually([&] { return desk.keyboard_grabbed(); })) << "the saver holds the keyboard";
    const std::vector<std::string> doings[] = {
        {"windowunmap", id},
        {"windowmove", id, "300", "200"},
        {"windowsize", id, "320", "240"},
    };
    for (const auto& doing : doings) {
        SCOPED_TRACE(doing[0]);
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), doing.begin(), doing.end());
        ASSERT_TRUE(desk.tool(argv));
        EXPECT_TRUE(eventually([&] {
            return desk.viewable(*window) && desk.geometry(*window) == surface::Rect{0, 0, 640, 480} &&
                   desk.keyboard_grabbed() && desk.pixel_is(630, 470, 0);
        })) << "back over the whole screen, with the keyboard";
        EXPECT_TRUE(saver.running());
    }
    ASSERT_TRUE(desk.tool({"xdotool", "key", "a"}));
    EXPECT_EQ(saver.wait_exit(), 0) << "the key reached the saver";
}

TEST(SaverOnX11, ANewScreenSizeIsTheSaversNewScreen)
{
    x_test::ServerOptions resizable;
    resizable.resizable = true;
    XDesktop desk(resizable);
    SKIP_WITHOUT_DESKTOP(desk);
    desk.fill_root(kRoot);
    Tessaring saver(desk, ini(200));
    ASSERT_TRUE(saver.start({"/s"}));
    const auto window = desk.find_window("Tessaring");
    ASSERT_TRUE(window) << saver.errors();
    ASSERT_TRUE(eventually([&] { return desk.pixel_is(10, 10, 0); })) << "the saver runs";
    ASSERT_TRUE(desk.tool({"xrandr", "-s", "800x600"}));
    EXPECT_TRUE(eventually([&] { return desk.geometry(*window) == surface::Rect{0, 0, 800, 600}; }));
    EXPECT_TRUE(eventually([&] { return desk.pixel_is(790, 590, 0); })) << "the new part is the saver's";
    saver.signal(SIGTERM);
    EXPECT_EQ(saver.wait_exit(), 5);
    EXPECT_TRUE(saver.traced("WM_SIZE, 0x0, 0x2580320)")) << "the saver's window takes the new size";
}

TEST(SaverOnX11, AWindowManagersCloseGetsNoFurtherThanThePasswordPrompt)
{
    XDesktop desk(with_window_manager());
    SKIP_WITHOUT_DESKTOP(desk);
    Tessaring saver(desk, ini(200, true));   // protected, no password stored: an empty one unlocks
    ASSERT_TRUE(saver.start({"/s"}));
    const auto window = desk.find_window("Tessaring");
    ASSERT_TRUE(window) << saver.errors();
    ASSERT_TRUE(eventually([&] { return desk.pixel_is(10, 10, 0); })) << "the saver's window is there";

    desk.ask_to_close(*window);   // reaches the saver as SC_CLOSE, which it drops

    // Alt+F4 goes to the saver (the keyboard is grabbed), as a key: the prompt opens. (The trace
    // holds its lines while the prompt's call runs, so the screen tells.)
    ASSERT_TRUE(desk.tool({"xdotool", "key", "alt+F4"}));
    ASSERT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && count(*shot, kGrey) > 1000;
    })) << "the unlock prompt is on the screen";

    // The prompt swallows the close too: the Enter after it still reaches its OK (an empty
    // password unlocks), where a cancelled prompt would have left Enter to open a new one.
    desk.ask_to_close(*window);
    ASSERT_TRUE(desk.tool({"xdotool", "key", "Return"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
    EXPECT_TRUE(saver.traced("WndProc(0x1002, WM_SYSCOMMAND, 0xF060, 0x0)")) << "the saver had the first close";
    // The prompt had the second, and maybe Alt+F4's own when F4 came after it opened.
    EXPECT_GE(saver.trace_count("WM_SYSCOMMAND, 61536"), 1u);
}

TEST(SaverOnX11, EveryKeyEndsItAlsoOnesWithoutAWindowsKey)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    // F13 to F24 are on no key of the server's keyboard map: xdotool lends them a spare key,
    // which SDL does not know either; XF86WakeUp's key is one SDL does not know.
    for (const char* key : {"super", "Menu", "Print", "F13", "F24", "XF86AudioPlay", "XF86WakeUp"}) {
        SCOPED_TRACE(key);
        Tessaring saver(desk, ini(200));
        ASSERT_TRUE(saver.start({"/s"}));
        ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();
        ASSERT_TRUE(eventually([&] { return desk.keyboard_grabbed(); }));
        ASSERT_TRUE(desk.tool({"xdotool", "key", key}));
        EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
    }
}

TEST(SaverOnX11, SuperIsAKeyPressAndSuperWithALetterTypesNothing)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    Tessaring saver(desk, ini(200, true));   // protected, no password stored: an empty one unlocks
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();
    ASSERT_TRUE(eventually([&] { return desk.pixel_is(10, 10, 0); })) << "the saver runs";
    ASSERT_TRUE(desk.tool({"xdotool", "key", "super"}));
    ASSERT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && count(*shot, kGrey) > 1000;
    })) << "Super opened the unlock prompt";
    // The letter types nothing into it, so Enter confirms the empty password (an "a" there
    // would be a wrong one, and the run would go on).
    ASSERT_TRUE(desk.tool({"xdotool", "key", "super+a", "Return"}));
    EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
}

TEST(SaverOnX11, ALostConnectionEndsTheRunWithStatus7AndOneLineAndLeavesTheProfileAlone)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    Tessaring saver(desk, ini(100));
    ASSERT_TRUE(saver.start({"/s"}));
    const auto window = desk.find_window("Tessaring");
    ASSERT_TRUE(window) << saver.errors();
    desk.kill_client(*window);
    EXPECT_EQ(saver.wait_exit(), 7);
    EXPECT_EQ(saver.errors(), "tessaring: the connection to the X display '" + desk.name() + "' was lost\n");
    EXPECT_EQ(saver.windir_file("control.ini"), ini(100));
}

TEST(SaverOnX11, ASecondStartBesideARunningSaverMakesNoWindowAndLeavesItTheKeyboard)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    std::ofstream(desk.dir() + "/control.ini") << ini(200);
    Tessaring first(desk), second(desk);
    ASSERT_TRUE(first.start({"--windir", desk.dir(), "/s"}));
    ASSERT_TRUE(desk.find_window("Tessaring")) << first.errors();
    ASSERT_TRUE(eventually([&] { return desk.keyboard_grabbed(); }));
    desk.windows_made();
    ASSERT_TRUE(second.start({"--windir", desk.dir(), "/s"}));
    EXPECT_EQ(second.wait_exit(), 0) << second.errors();
    EXPECT_EQ(second.errors(), "");
    EXPECT_EQ(desk.windows_made(), 0) << "not even for a moment";
    // A key right after the second has gone is the running saver's.
    ASSERT_TRUE(desk.tool({"xdotool", "key", "a"}));
    EXPECT_EQ(first.wait_exit(), 0) << first.errors();
}

TEST(SaverOnX11, TwentyStartsInARowEachShowTheirWindow)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Tessaring saver(desk, ini(100));
        ASSERT_TRUE(saver.start({"/s"}));
        EXPECT_TRUE(desk.find_window("Tessaring")) << saver.errors();
        saver.signal(SIGTERM);
        EXPECT_EQ(saver.wait_exit(), 5) << saver.errors();
        EXPECT_TRUE(eventually([&] { return !desk.find_window("Tessaring", 0); })) << "gone with its program";
    }
}

TEST(SaverOnX11, OneScreenCoversBothMonitors)
{
    x_test::ServerOptions two;
    two.screen = "1280x480x24";
    two.monitors = {"640/169x480/127+0+0", "640/169x480/127+640+0"};
    XDesktop desk(two);
    SKIP_WITHOUT_DESKTOP(desk);
    ASSERT_NE(desk.make_window(100, 100, 100, 100, kRed), 0u);
    ASSERT_NE(desk.make_window(900, 100, 100, 100, kGreen), 0u);
    Tessaring saver(desk, ini(1500));
    ASSERT_TRUE(saver.start({"/s"}));
    ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();
    const auto first = desk.screenshot();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixel(150, 150), kRed) << "the left monitor's desktop";
    EXPECT_EQ(first->pixel(950, 150), kGreen) << "the right monitor's desktop";
    EXPECT_TRUE(eventually([&] { return desk.pixel_is(950, 150, 0); })) << "the intro covers both";
    saver.signal(SIGTERM);
    EXPECT_EQ(saver.wait_exit(), 5);
    EXPECT_TRUE(saver.traced("\"WindowsScreenSaverClass\", \"\", 0x90000000, 0, 0, 1280, 480,"));
}

TEST(SaverOnX11, ADenseScreenShowsEachPixelAsTwoByTwo)
{
    struct Case {
        std::vector<std::string> args;
        const char* size;
    };
    const Case cases[] = {
        {{"/s"}, "320, 240"},                  // 192 dpi: twice the size
        {{"--scale", "1", "/s"}, "640, 480"},  // as asked
    };
    x_test::ServerOptions dense;
    dense.dpi = 192;
    XDesktop desk(dense);
    SKIP_WITHOUT_DESKTOP(desk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Tessaring saver(desk, ini(100));
        ASSERT_TRUE(saver.start(c.args));
        ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();
        saver.signal(SIGTERM);
        EXPECT_EQ(saver.wait_exit(), 5);
        EXPECT_TRUE(saver.traced(std::string("0x90000000, 0, 0, ") + c.size + ","));
        EXPECT_TRUE(eventually([&] { return !desk.find_window("Tessaring", 0); }));
    }
}

}  // namespace
