// The settings on a real X server, as a user meets them: each dialog a desktop window of its own,
// of the dialog's size and titled with its caption, its frame drawn by the platform; typed values
// and Enter write control.ini; the About box comes up above them and keeps the activation; the
// caption drags the window and a window manager may place it: clicks follow it either way, also
// the one that comes with the focus; a minimized modal dialog comes back for its owner; the
// frame's close is Cancel; a recording shows the windows where they are.
#include <gtest/gtest.h>

#include <optional>

#include "platform/display/desktop.h"
#include "tests/platform/display/record/webp_frames.h"
#include "tests/platform/display/sdl/x_desktop.h"
#include "tests/support/launcher_run.h"

namespace {

using x_test::eventually;
using x_test::Tessaring;
using x_test::XDesktop;

constexpr const char* kSettings = "Korvane: Tessaring";
constexpr const char* kAbout = "KORVANE - Information";
constexpr uint32_t kActiveCaption = 0x000080;
constexpr uint32_t kInactiveCaption = 0xFFFFFF;
// The OK button's middle, from the settings window's corner.
constexpr int kOkX = 237;
constexpr int kOkY = 42;

x_test::ServerOptions with_window_manager(bool wm)
{
    x_test::ServerOptions o;
    o.window_manager = wm;
    return o;
}

bool click(XDesktop& desk, int x, int y)
{
    return desk.tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// Starts the settings; their window once it shows.
std::optional<unsigned long> open_settings(XDesktop& desk, Tessaring& settings, const std::vector<std::string>& args)
{
    return settings.start(args) ? desk.find_window(kSettings) : std::nullopt;
}

// The handles of the dialogs in the order they were made, from the trace.
std::vector<std::string> dialogs(const std::string& trace)
{
    std::vector<std::string> out;
    const std::string call = "DlgProc(", init = ", WM_INITDIALOG";
    for (size_t at = trace.find(init); at != std::string::npos; at = trace.find(init, at + 1)) {
        const size_t from = trace.rfind(call, at) + call.size();
        out.push_back(trace.substr(from, at - from));
    }
    return out;
}

// The settings as the headless display draws them on its one screen: where they differ from the
// desktop picture is the dialog.
struct OneScreen {
    surface::Surface picture;
    surface::Rect dialog;
};

std::optional<OneScreen> settings_on_one_screen()
{
    // On the virtual clock the dialog waits for input that never comes: the run ends there (4).
    launcher_test::LauncherRun run;
    run.run({"--stop-at", "500", "--snapshot", "400:" + run.path("one.png"), "c"});
    std::optional<surface::Surface> picture = run.snapshot("one.png");
    if (!picture)
        return std::nullopt;
    const surface::Surface desktop = display::make_desktop(picture->width(), picture->height());
    surface::Rect dialog;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (picture->pixel(x, y) != desktop.pixel(x, y))
                dialog = dialog.united({x, y, x + 1, y + 1});
    return OneScreen{std::move(*picture), dialog};
}

// The settings ("c") on a private X server of their own, bare or with a window manager.
class SettingsOnX11 : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        desk.emplace(with_window_manager(GetParam()));
        SKIP_WITHOUT_DESKTOP(*desk);
        settings.emplace(*desk);
        const std::optional<unsigned long> shown = open_settings(*desk, *settings, {"c"});
        ASSERT_TRUE(shown) << settings->errors();
        window = *shown;
    }
    bool caption_is(const surface::Rect& r, uint32_t colour)
    {
        return desk->pixel_is(r.left + 150, r.top + 10, colour);
    }

    std::optional<XDesktop> desk;
    std::optional<Tessaring> settings;   // goes before its desktop
    unsigned long window = 0;
};

INSTANTIATE_TEST_SUITE_P(, SettingsOnX11, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "WindowManager" : "BareX"; });

TEST_P(SettingsOnX11, AWindowOfTheDialogsSizeTitledWithItsCaptionWhereTypedValuesAndEnterWriteTheProfile)
{
    const std::optional<OneScreen> one = settings_on_one_screen();
    ASSERT_TRUE(one);
    EXPECT_EQ(desk->geometry(window), one->dialog) << "the dialog's size, where the platform put it";
    EXPECT_EQ(desk->geometry(desk->frame_of(window)), one->dialog) << "no frame of the window manager's round it";
    // Its whole frame and caption as on one screen, drawn by the platform.
    const surface::Rect& r = one->dialog;
    ASSERT_TRUE(eventually([&] { return caption_is(r, kActiveCaption); }));
    const auto shot = desk->screenshot();
    ASSERT_TRUE(shot);
    int differing = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            differing += shot->pixel(x, y) != one->picture.pixel(x, y);
    EXPECT_EQ(differing, 0);

    ASSERT_TRUE(desk->tool({"xdotool", "type", "250"}));   // over the selected interval
    ASSERT_TRUE(desk->tool({"xdotool", "key", "Return"}));
    EXPECT_EQ(settings->wait_exit(), 1) << settings->errors();
    EXPECT_NE(settings->windir_file("control.ini").find("Speed=250"), std::string::npos);
}

TEST_P(SettingsOnX11, TheAboutBoxComesUpAboveThemAndTheyAreRefusedTheActivationWhileItIsUp)
{
    ASSERT_TRUE(eventually([&] { return desk->focused() == window; }));
    ASSERT_TRUE(desk->tool({"xdotool", "key", "alt+i"}));
    const auto about = desk->find_window(kAbout);
    ASSERT_TRUE(about) << settings->errors();
    EXPECT_TRUE(desk->above(*about, window));
    EXPECT_TRUE(eventually([&] { return desk->focused() == *about; }));

    // A click on the settings, the desktop's focus given to them, their frame's close: the About
    // box keeps the activation, and the keyboard.
    const auto s = desk->geometry(window);
    ASSERT_TRUE(s);
    ASSERT_TRUE(click(*desk, s->left + 4, s->bottom - 20));   // where the About box is not
    ASSERT_TRUE(desk->tool({"xdotool", "windowfocus", std::to_string(window)}));
    desk->ask_to_close(window);
    EXPECT_TRUE(eventually([&] { return desk->focused() == *about; })) << "the About box takes it back";
    EXPECT_TRUE(desk->above(*about, window));

    ASSERT_TRUE(desk->tool({"xdotool", "key", "Return"}));
    EXPECT_TRUE(eventually([&] { return !desk->find_window(kAbout, 0); })) << "Enter ends it";
    EXPECT_TRUE(eventually([&] { return desk->focused() == window; })) << "the settings are active again";
    ASSERT_TRUE(desk->tool({"xdotool", "key", "Escape"}));
    EXPECT_EQ(settings->wait_exit(), 1) << settings->errors();

    const std::string trace = settings->trace();
    const std::vector<std::string> made = dialogs(trace);
    ASSERT_EQ(made.size(), 2u);
    const size_t from = trace.find("DlgProc(" + made[1] + ", WM_INITDIALOG");
    const size_t to = trace.find("EndDialog(" + made[1]);
    ASSERT_LT(from, to);
    const std::string meanwhile = trace.substr(from, to - from);
    for (const char* refused : {", WM_NCACTIVATE, 1", ", WM_ACTIVATE, 1", ", WM_ACTIVATE, 2", ", WM_SYSCOMMAND"})
        EXPECT_EQ(meanwhile.find("DlgProc(" + made[0] + refused), std::string::npos) << refused;
}

TEST_P(SettingsOnX11, WhenAnotherProgramTakesTheKeyboardTheyGoInactiveUntilTheyAreClicked)
{
    const auto r = desk->geometry(window);
    ASSERT_TRUE(r);
    ASSERT_TRUE(eventually([&] { return caption_is(*r, kActiveCaption); }));
    const unsigned long other = desk->make_window(400, 300, 100, 100, 0x00FF00);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(desk->tool({"xdotool", "windowfocus", std::to_string(other)}));
    EXPECT_TRUE(eventually([&] { return caption_is(*r, kInactiveCaption); }));
    ASSERT_TRUE(click(*desk, r->left + 150, r->bottom - 60));   // on the dialog's face
    EXPECT_TRUE(eventually([&] { return caption_is(*r, kActiveCaption); }));
    EXPECT_TRUE(eventually([&] { return desk->focused() == window; }));
    ASSERT_TRUE(desk->tool({"xdotool", "key", "Escape"}));   // the keyboard is theirs again
    EXPECT_EQ(settings->wait_exit(), 1) << settings->errors();
}

// The press comes in the same moment as the focus, as when a window shows under a clicking user.
TEST_P(SettingsOnX11, AClickThatComesWithTheFocusCounts)
{
    const auto r = desk->geometry(window);
    ASSERT_TRUE(r);
    const unsigned long other = desk->make_window(400, 300, 100, 100, 0x00FF00);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(desk->tool({"xdotool", "windowfocus", std::to_string(other)}));
    ASSERT_TRUE(eventually([&] { return caption_is(*r, kInactiveCaption); }));
    ASSERT_TRUE(desk->tool({"xdotool", "mousemove", std::to_string(r->left + kOkX), std::to_string(r->top + kOkY),
                            "windowfocus", std::to_string(window), "click", "1"}));
    EXPECT_EQ(settings->wait_exit(), 1) << "OK took the click";
    EXPECT_NE(settings->windir_file("control.ini").find("Speed=100"), std::string::npos);
}

// On a bare X server the caption drags the window; a window manager places it where it likes.
TEST_P(SettingsOnX11, DraggedByTheCaptionOrPlacedByAWindowManagerTheyTakeClicksWhereTheyAre)
{
    const auto start = desk->geometry(window);
    ASSERT_TRUE(start);
    const surface::Rect moved = start->offset(200, 150);
    if (GetParam()) {
        ASSERT_TRUE(desk->tool({"xdotool", "windowmove", std::to_string(window), std::to_string(moved.left),
                                std::to_string(moved.top)}));
    } else {
        const int x = start->left + 150, y = start->top + 10;   // on the caption
        ASSERT_TRUE(desk->tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1",
                                "mousemove", std::to_string(x + 80), std::to_string(y + 60), "sleep", "0.05",
                                "mousemove", std::to_string(x + 200), std::to_string(y + 150), "sleep", "0.05",
                                "mouseup", "1"}));
    }
    EXPECT_TRUE(eventually([&] { return desk->geometry(window) == moved; }));
    // The platform's idea of the place follows: OK, where it now is, takes the click.
    EXPECT_TRUE(eventually([&] { return caption_is(moved, kActiveCaption); }));
    ASSERT_TRUE(click(*desk, moved.left + kOkX, moved.top + kOkY));
    EXPECT_EQ(settings->wait_exit(), 1) << settings->errors();
    EXPECT_NE(settings->windir_file("control.ini").find("Speed=100"), std::string::npos) << "OK wrote them";
    EXPECT_TRUE(settings->traced("WM_MOVE"));
}

TEST_P(SettingsOnX11, AWindowManagersCloseOfTheirFrameEndsThemAsTheirCancelDoes)
{
    desk->ask_to_close(window);
    EXPECT_EQ(settings->wait_exit(), 1) << settings->errors();
    EXPECT_EQ(settings->windir_file("control.ini"), "") << "nothing written";
    EXPECT_TRUE(settings->traced("WM_SYSCOMMAND, 61536"));
}

// A window manager minimizes a window by unmapping it (ICCCM's iconic state); openbox minimizes
// the owner with its dialog, so here another program does it as twm or icewm would.
TEST(SettingsOnX11Bare, AMinimizedModalDialogComesBackWhenItsOwnerIsClickedOrActivated)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    Tessaring settings(desk);
    const auto window = open_settings(desk, settings, {"c"});
    ASSERT_TRUE(window) << settings.errors();
    ASSERT_TRUE(eventually([&] { return desk.focused() == *window; }));
    ASSERT_TRUE(desk.tool({"xdotool", "key", "alt+i"}));
    const auto about = desk.find_window(kAbout);
    ASSERT_TRUE(about) << settings.errors();
    const auto s = desk.geometry(*window);
    ASSERT_TRUE(s);
    const std::vector<std::string> doings[] = {
        {"mousemove", std::to_string(s->left + 4), std::to_string(s->bottom - 20), "click", "1"},
        {"windowfocus", std::to_string(*window)},
    };
    for (const auto& doing : doings) {
        SCOPED_TRACE(doing[0]);
        ASSERT_TRUE(desk.tool({"xdotool", "windowunmap", std::to_string(*about)}));
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), doing.begin(), doing.end());
        ASSERT_TRUE(desk.tool(argv));
        EXPECT_TRUE(eventually([&] { return desk.viewable(*about) && desk.focused() == *about; }))
            << "back, with the keyboard";
        EXPECT_TRUE(desk.above(*about, *window));
    }
    ASSERT_TRUE(desk.tool({"xdotool", "key", "Return"}));   // the About box has the keys
    EXPECT_TRUE(eventually([&] { return !desk.find_window(kAbout, 0); }));
    ASSERT_TRUE(desk.tool({"xdotool", "key", "Escape"}));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
}

TEST(SettingsRecordedOnX11, TheRecordingShowsTheWindowsWhereTheyAreOverTheScreen)
{
    XDesktop desk;
    SKIP_WITHOUT_DESKTOP(desk);
    Tessaring settings(desk);
    const std::string file = desk.dir() + "/settings.webp";
    const auto window = open_settings(desk, settings, {"--record", file, "--stop-at", "1500", "c"});
    ASSERT_TRUE(window) << settings.errors();
    const auto shown = desk.geometry(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(settings.wait_exit(), 3) << settings.errors();
    const auto recorded = record_test::read_webp(file);
    ASSERT_TRUE(recorded && !recorded->frames.empty()) << settings.errors();
    EXPECT_EQ(std::pair(recorded->width, recorded->height), std::pair(640, 480)) << "the screen's size";
    const surface::Surface& last = recorded->frames.back().picture;
    EXPECT_EQ(last.pixel(shown->left + 150, shown->top + 10), kActiveCaption) << "the dialog at its place";
    EXPECT_EQ(last.pixel(600, 400), display::make_desktop(640, 480).pixel(600, 400)) << "over the screen's picture";
}

}  // namespace
