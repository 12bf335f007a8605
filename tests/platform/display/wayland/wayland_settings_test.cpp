// The settings on a headless sway, as a user meets them: a floating window of the dialog's own
// size showing the dialog the platform draws, frame and all; Escape ends them, a held key
// repeats, the system menu opens beside the caption, the compositor's close is Cancel, the About
// box floats above them, and the caption drag moves them with clicks following.
#include <gtest/gtest.h>

#include <optional>

#include "platform/display/desktop.h"
#include "tests/platform/display/wayland/sway_desktop.h"
#include "tests/support/launcher_run.h"

namespace {

using wl_test::eventually;
using wl_test::SwayDesktop;
using wl_test::Tessaring;

struct Placed {
    bool floating = false;
    surface::Rect rect;
};

int json_number(const std::string& text, size_t from, const std::string& key)
{
    const size_t at = text.find("\"" + key + "\": ", from);
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 4));
}

// Where sway keeps the window of this title, from its tree (a node's "type" and "rect" come
// before its "name").
std::optional<Placed> placed(SwayDesktop& desk, const std::string& title)
{
    std::string tree;
    if (!desk.tool({"swaymsg", "-t", "get_tree"}, &tree))
        return std::nullopt;
    const size_t name = tree.find("\"name\": \"" + title + "\"");
    if (name == std::string::npos)
        return std::nullopt;
    const size_t type = tree.rfind("\"type\": ", name);
    const size_t rect = tree.rfind("\"rect\": ", name);
    if (type == std::string::npos || rect == std::string::npos)
        return std::nullopt;
    const int x = json_number(tree, rect, "x"), y = json_number(tree, rect, "y");
    const std::string floating = "\"type\": \"floating_con\"";
    return Placed{tree.compare(type, floating.size(), floating) == 0,
                  {x, y, x + json_number(tree, rect, "width"), y + json_number(tree, rect, "height")}};
}

// The settings dialog as the headless display draws it: where its snapshot differs from the
// desktop picture.
std::optional<surface::Surface> headless_dialog()
{
    launcher_test::LauncherRun run;
    run.run({"--stop-at", "500", "--snapshot", "400:" + run.path("one.png"), "c"});
    const std::optional<surface::Surface> picture = run.snapshot("one.png");
    if (!picture)
        return std::nullopt;
    const surface::Surface desktop = display::make_desktop(picture->width(), picture->height());
    surface::Rect box;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (picture->pixel(x, y) != desktop.pixel(x, y))
                box = box.united({x, y, x + 1, y + 1});
    surface::Surface dialog(box.width(), box.height());
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            dialog.set_pixel(x, y, picture->pixel(box.left + x, box.top + y));
    return dialog;
}

bool shows(const surface::Surface& shot, const surface::Rect& at, const surface::Surface& picture)
{
    if (at.width() != picture.width() || at.height() != picture.height() || !shot.bounds().contains(at))
        return false;
    for (int y = 0; y < at.height(); ++y)
        for (int x = 0; x < at.width(); ++x)
            if (shot.pixel(at.left + x, at.top + y) != picture.pixel(x, y))
                return false;
    return true;
}

constexpr const char* kSettings = "Korvane: Tessaring";
// From the settings window's corner: the caption, the OK and Info buttons' middles.
constexpr int kCaptionX = 100, kCaptionY = 10;
constexpr int kOkX = 237, kOkY = 42;
constexpr int kInfoX = 237, kInfoY = 101;
// The system menu's box, and its Close item once the menu is open.
constexpr int kMenuBoxX = 10, kMenuBoxY = 10;
constexpr int kCloseItemY = 58;

// Starts the settings; where sway keeps their window once it is there.
std::optional<Placed> open_settings(SwayDesktop& desk, Tessaring& settings)
{
    std::optional<Placed> window;
    if (settings.start({"c"}))
        eventually([&] { return (window = placed(desk, kSettings)).has_value(); });
    return window;
}

TEST(SettingsOnWayland, FloatAtTheirSizeShowingThePlatformsFrameAndEscapeEndsThem)
{
    const auto dialog = headless_dialog();
    ASSERT_TRUE(dialog);
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring settings(desk.client_env());
    const std::optional<Placed> window = open_settings(desk, settings);
    ASSERT_TRUE(window) << settings.errors();
    EXPECT_TRUE(window->floating) << "a tiling compositor floats a window of one size";
    EXPECT_EQ(window->rect.width(), dialog->width());
    EXPECT_EQ(window->rect.height(), dialog->height());
    EXPECT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && shows(*shot, window->rect, *dialog);
    })) << "the window shows the dialog as the platform draws it";

    ASSERT_TRUE(desk.tool({"wtype", "-k", "Escape"}));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
}

bool pointer_to(SwayDesktop& desk, int x, int y)
{
    return desk.client("at " + std::to_string(x) + " " + std::to_string(y) + " 640 480");
}

TEST(SettingsOnWayland, AHeldKeyRepeats)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring settings(desk.client_env());
    ASSERT_TRUE(open_settings(desk, settings)) << settings.errors();
    // The interval's "100" has the focus: Backspace held for a second (sway repeats after 600 ms,
    // 25 a second) takes all of it, where a single press would leave "10".
    ASSERT_TRUE(desk.tool({"wtype", "-k", "End", "-P", "BackSpace", "-s", "1000", "-p", "BackSpace", "9", "-k", "Return"}));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
    EXPECT_NE(settings.windir_file("control.ini").find("Speed=9\n"), std::string::npos)
        << settings.windir_file("control.ini");
}

TEST(SettingsOnWayland, TheSystemMenuOpensBesideTheCaptionAndItsCloseIsCancel)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring settings(desk.client_env());
    std::optional<Placed> window = open_settings(desk, settings);
    ASSERT_TRUE(window) << settings.errors();
    ASSERT_TRUE(pointer_to(desk, window->rect.left + kMenuBoxX, window->rect.top + kMenuBoxY));
    ASSERT_TRUE(desk.client("click"));
    // The menu is a popup of the window's, below the box: its second item is Close.
    const int close_x = window->rect.left + kMenuBoxX + 20, close_y = window->rect.top + kCloseItemY;
    ASSERT_TRUE(eventually([&] {
        const auto shot = desk.screenshot();
        return shot && shot->pixel(close_x, close_y - 6) == 0xFFFFFF;   // the menu's white
    })) << "the menu did not open";
    ASSERT_TRUE(pointer_to(desk, close_x, close_y));
    ASSERT_TRUE(desk.client("click"));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
    EXPECT_EQ(settings.windir_file("control.ini"), "") << "nothing written";
}

TEST(SettingsOnWayland, TheCompositorsCloseIsCancel)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring settings(desk.client_env());
    ASSERT_TRUE(open_settings(desk, settings)) << settings.errors();
    ASSERT_TRUE(desk.swaymsg({"[app_id=tessaring]", "kill"}));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
    EXPECT_EQ(settings.windir_file("control.ini"), "") << "nothing written";
}

TEST(SettingsOnWayland, TheAboutBoxFloatsAboveThemAndTheCaptionDragMovesThemClicksFollowing)
{
    SwayDesktop desk;
    SKIP_WITHOUT_SWAY(desk);
    Tessaring settings(desk.client_env());
    std::optional<Placed> window = open_settings(desk, settings);
    ASSERT_TRUE(window) << settings.errors();

    ASSERT_TRUE(pointer_to(desk, window->rect.left + kInfoX, window->rect.top + kInfoY));
    ASSERT_TRUE(desk.client("click"));
    std::optional<Placed> about;
    ASSERT_TRUE(eventually([&] { return (about = placed(desk, "KORVANE - Information")).has_value(); }));
    EXPECT_TRUE(about->floating);
    ASSERT_TRUE(desk.tool({"wtype", "-k", "Escape"}));
    ASSERT_TRUE(eventually([&] { return !placed(desk, "KORVANE - Information"); })) << "Escape closes the About box";

    // A press on the caption and a move: the compositor takes the window along with the pointer.
    const surface::Rect was = window->rect;
    ASSERT_TRUE(pointer_to(desk, was.left + kCaptionX, was.top + kCaptionY));
    ASSERT_TRUE(desk.client("press"));
    EXPECT_TRUE(eventually([&] {
        return desk.client("move 4 2") && (window = placed(desk, kSettings)) && window->rect.left != was.left;
    })) << "the window never moved";
    ASSERT_TRUE(desk.client("release"));
    ASSERT_TRUE(window);
    EXPECT_GT(window->rect.left, was.left);
    EXPECT_GT(window->rect.top, was.top);
    // Clicks land where the window is now: OK writes the settings and ends them.
    ASSERT_TRUE(eventually([&] { return (window = placed(desk, kSettings)).has_value(); }));
    ASSERT_TRUE(pointer_to(desk, window->rect.left + kOkX, window->rect.top + kOkY));
    ASSERT_TRUE(desk.client("click"));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
    EXPECT_NE(settings.windir_file("control.ini").find("Speed=100"), std::string::npos) << "OK wrote them";
}

}  // namespace
