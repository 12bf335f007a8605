// The saver as a screen-saver daemon runs it (hack mode): in the window it hands over, whatever
// the command tail says, starting from the daemon's picture of the desktop (without one, from the
// built-in picture, never the screen), following the window's size, ending quietly on SIGTERM;
// and the errors a user meets on the way.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/display/desktop.h"
#include "platform/display/png.h"
#include "tests/platform/display/sdl/x_desktop.h"

namespace {

using x_test::eventually;
using x_test::Tessaring;
using x_test::XDesktop;

constexpr uint32_t kRoot = 0x203040;
constexpr uint32_t kWhite = 0xFFFFFF;

const std::string kNoIntroSlowTicks = "[Screen Saver.Korvane]\nintroType=-3\n[Screen Saver.Korvane Tsrg]\nSpeed=60000\n";
const std::string kBlackAtOnce = "[Screen Saver.Korvane]\nintroType=-2\n[Screen Saver.Korvane Tsrg]\nSpeed=100\n";

std::string hex(unsigned long id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

TEST(HackMode, DrawsInTheGivenWindowFollowsItsSizeAndEndsOnSigterm)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    desk.fill_root(kRoot);
    const unsigned long window = desk.make_window(50, 50, 320, 200, kWhite);
    ASSERT_NE(window, 0u);
    Tessaring hack(desk, kBlackAtOnce);
    ASSERT_TRUE(hack.start({"--window-id", hex(window)}));   // no tail: the saver all the same
    EXPECT_TRUE(eventually([&] { return desk.pixel_is(200, 150, 0); })) << "it draws there" << hack.errors();
    EXPECT_EQ(desk.screenshot()->pixel(10, 10), kRoot) << "and nowhere else";

    desk.resize_window(window, 400, 300);
    EXPECT_TRUE(eventually([&] { return desk.pixel_is(50 + 390, 50 + 290, 0); })) << "the new part is the saver's";

    const auto asked = std::chrono::steady_clock::now();
    hack.signal(SIGTERM);
    EXPECT_EQ(hack.wait_exit(), 5) << hack.errors();
    EXPECT_EQ(hack.errors(), "") << "the daemon's usual stop is no news";
    // Woken by the signal, not found on a later look; the bound leaves room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
    EXPECT_TRUE(hack.traced("WinMain(0xB001, NULL, \"/s\", 1)"));
    EXPECT_TRUE(hack.traced("0x90000000, 0, 0, 320, 200,")) << "the window's size is the screen's";
    EXPECT_TRUE(hack.traced("WM_SIZE, 0x0, 0x12C0190)")) << "the saver's window takes the new size";
}

TEST(HackMode, RootAndThePreviewsWindowIdMeanTheSaverInThatWindowEvenBesideAnother)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    struct Case {
        const char* name;
        std::vector<std::string> args;   // {} in an argument: the window's id
        bool daemon_window;              // $XSCREENSAVER_WINDOW names it
    };
    const Case cases[] = {
        {"a daemon's program line", {"--root"}, true},
        {"the preview's appended id", {"/s", "--window-id", "{}"}, false},
        {"the id after the settings switch", {"c", "--window-id", "{}"}, false},
        {"the daemon's window alone", {}, true},
    };
    // All in one Windows directory at once: hack windows are not instances of each other.
    std::vector<std::unique_ptr<Tessaring>> runs;
    std::ofstream(desk.dir() + "/control.ini") << kBlackAtOnce;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned long window = desk.make_window(10 + 150 * static_cast<int>(&c - cases), 10, 140, 100, kWhite);
        ASSERT_NE(window, 0u);
        std::vector<std::string> args = {"--windir", desk.dir()};
        for (const std::string& a : c.args)
            args.push_back(a == "{}" ? hex(window) : a);
        std::vector<std::pair<std::string, std::string>> env;
        if (c.daemon_window)
            env.push_back({"XSCREENSAVER_WINDOW", hex(window)});
        runs.push_back(std::make_unique<Tessaring>(desk));
        Tessaring& hack = *runs.back();
        ASSERT_TRUE(hack.start(args, env));
        const int x = 10 + 150 * static_cast<int>(&c - cases);
        EXPECT_TRUE(eventually([&] { return desk.pixel_is(x + 70, 60, 0); })) << "its saver draws" << hack.errors();
        EXPECT_TRUE(hack.running()) << "beside the others";
    }
    for (auto& hack : runs) {
        hack->signal(SIGTERM);
        EXPECT_EQ(hack->wait_exit(), 5);
        EXPECT_TRUE(hack->traced("0x90000000, 0, 0, 140, 100,")) << "the window's size is the screen's";
    }
}

TEST(HackMode, StartsFromTheDaemonsPictureOfTheDesktop)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    Display* d = desk.connection();
    // The daemon's window reads black, as the root does under it; its property names the
    // picture of the desktop it took: left half blue, right half yellow.
    const unsigned long window = desk.make_window(0, 0, 200, 100, 0);
    ASSERT_NE(window, 0u);
    const Pixmap picture = XCreatePixmap(d, window, 200, 100, static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
    GC gc = XCreateGC(d, picture, 0, nullptr);
    XSetForeground(d, gc, 0x0000FF);
    XFillRectangle(d, picture, gc, 0, 0, 100, 100);
    XSetForeground(d, gc, 0xFFFF00);
    XFillRectangle(d, picture, gc, 100, 0, 100, 100);
    XFreeGC(d, gc);
    XChangeProperty(d, window, XInternAtom(d, "_SCREENSAVER_SCREENSHOT", False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&picture), 1);
    XSync(d, False);

    Tessaring hack(desk, kNoIntroSlowTicks);
    ASSERT_TRUE(hack.start({"--root"}, {{"XSCREENSAVER_WINDOW", hex(window)}}));
    EXPECT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && shot->pixel(50, 50) == 0x0000FF && shot->pixel(150, 50) == 0xFFFF00;
    })) << hack.errors();
    hack.signal(SIGTERM);
    EXPECT_EQ(hack.wait_exit(), 5);
}

// The daemon may keep the desktop from its hacks (it does not grab it, or it locks): then the
// saver must not read the screen itself.
TEST(HackMode, WithoutTheDaemonsPictureItStartsFromTheBuiltInOneOrTheGivenFile)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    desk.fill_root(kRoot);
    const unsigned long window = desk.make_window(0, 0, 200, 100, kWhite);
    ASSERT_NE(window, 0u);
    surface::Surface red;
    red.resize(200, 100, 0xFF0000);
    const std::string file = desk.dir() + "/red.png";
    ASSERT_TRUE(display::write_png(red, file));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        surface::Rect area;            // where on the root the saver's screen is
        surface::Surface expected;     // its first picture
    };
    const Case cases[] = {
        {"the daemon's window", {"--window-id", hex(window)}, {0, 0, 200, 100}, display::make_desktop(200, 100)},
        {"the root", {"--root"}, {0, 0, 640, 480}, display::make_desktop(640, 480)},
        {"a given picture", {"--desktop", file, "--window-id", hex(window)}, {0, 0, 200, 100}, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tessaring hack(desk, kNoIntroSlowTicks);
        ASSERT_TRUE(hack.start(c.args));
        // Away from the window, for the root's case: a root's picture shows only where no window is.
        const int x = c.area.right - 20, y = c.area.bottom - 20;
        EXPECT_TRUE(eventually([&] { return desk.pixel_is(x, y, c.expected.pixel(x, y)); })) << hack.errors();
        const auto shot = desk.screenshot();
        ASSERT_TRUE(shot);
        int differing = 0;
        for (int py = c.area.top; py < c.area.bottom; ++py)
            for (int px = c.area.left; px < c.area.right; ++px)
                differing += shot->pixel(px, py) != c.expected.pixel(px, py) &&
                             !(c.area.right > 200 && px < 200 && py < 100);   // the window over the root
        EXPECT_EQ(differing, 0);
        hack.signal(SIGTERM);
        EXPECT_EQ(hack.wait_exit(), 5);
    }
}

TEST(DesktopErrors, OneClearLineAndADocumentedStatus)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    // A display number with no server: the lock file of a live one would be there.
    std::string dead = ":9";
    for (int n = 99; n < 200; ++n) {
        struct stat st{};
        if (stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0) {
            dead = ":" + std::to_string(n);
            break;
        }
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string display;   // empty: the test's server
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a window id that names no window", {"--window-id", "0x7ffffff"}, "", 2, "there is no window 0x7ffffff"},
        {"DISPLAY with no server", {"/s"}, dead, 7, "cannot open the X display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tessaring run(desk);
        ASSERT_TRUE(run.start(c.args, c.display.empty() ? std::vector<std::pair<std::string, std::string>>{}
                                                        : std::vector<std::pair<std::string, std::string>>{
                                                              {"DISPLAY", c.display}}));
        EXPECT_EQ(run.wait_exit(), c.status);
        const std::string err = run.errors();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
