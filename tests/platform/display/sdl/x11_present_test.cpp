// What the X server shows is the same whether the pixels came through shared memory or through
// the connection (a server without MIT-SHM, as a remote one is): the saver's first frame and a
// prompt drawn over it, at scale 1 (the screen itself shared) and 2 (scaled bands staged), and
// the settings' desktop window.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "tests/platform/display/sdl/x_desktop.h"
// After the C++ headers: Xlib's macros (None, Bool) would break them.
#include <X11/Xlib.h>

namespace {

using x_test::eventually;
using x_test::Tessaring;
using x_test::XDesktop;

constexpr uint32_t kGrey = 0xC0C0C0;   // a dialog's face

// Protected with no password stored (any key asks for one), and no tick for a minute: the
// pictures stand still.
constexpr char kIni[] = "[Screen Saver.Korvane]\nintroType=-3\n[Screen Saver.Korvane Tsrg]\nSpeed=60000\n"
                        "PWProtected=1\n";

size_t count(const surface::Surface& s, uint32_t colour)
{
    size_t n = 0;
    for (uint32_t p : s.pixels())
        n += p == colour;
    return n;
}

// The screen once two screenshots in a row agree and cond holds for it.
std::optional<surface::Surface> settled(XDesktop& desk, const std::function<bool(const surface::Surface&)>& cond)
{
    std::optional<surface::Surface> last, shot;
    const bool ok = eventually([&] {
        last = std::move(shot);
        shot = desk.screenshot();
        return shot && last && cond(*shot) && shot->pixels() == last->pixels();
    });
    return ok ? shot : std::nullopt;
}

struct Pictures {
    surface::Surface desktop;                        // before the saver started
    std::array<surface::Surface, 2> first, prompt;   // at scale 1 and 2
    surface::Surface settings;
};

// Everything on one server, with or without shared memory.
void picture_on(bool shared_memory, Pictures& out)
{
    x_test::ServerOptions o;
    o.shared_memory = shared_memory;
    XDesktop desk(o);
    SKIP_WITHOUT_DESKTOP(desk);
    int opcode = 0, event = 0, error = 0;
    ASSERT_EQ(XQueryExtension(desk.connection(), "MIT-SHM", &opcode, &event, &error) != 0, shared_memory);
    desk.fill_root(0x203040);
    ASSERT_NE(desk.make_window(40, 30, 200, 120, 0xFF0000), 0u);
    ASSERT_NE(desk.make_window(301, 211, 97, 53, 0x00FF7F), 0u);
    const auto desktop = desk.screenshot();
    ASSERT_TRUE(desktop);
    out.desktop = *desktop;

    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Tessaring saver(desk, kIni);
        ASSERT_TRUE(saver.start({"--scale", std::to_string(scale), "/s"}));
        ASSERT_TRUE(desk.find_window("Tessaring")) << saver.errors();
        auto first = settled(desk, [](const surface::Surface&) { return true; });
        ASSERT_TRUE(first);
        ASSERT_TRUE(desk.tool({"xdotool", "key", "space"}));
        auto prompt = settled(desk, [](const surface::Surface& s) { return count(s, kGrey) > 1000; });
        ASSERT_TRUE(prompt) << "the unlock prompt is on the screen";
        out.first[scale - 1] = std::move(*first);
        out.prompt[scale - 1] = std::move(*prompt);
        ASSERT_TRUE(desk.tool({"xdotool", "key", "Return"}));   // an empty password unlocks
        EXPECT_EQ(saver.wait_exit(), 0) << saver.errors();
        ASSERT_TRUE(eventually([&] { return !desk.find_window("Tessaring", 0); }));
    }

    Tessaring settings(desk);
    ASSERT_TRUE(settings.start({"c"}));
    ASSERT_TRUE(desk.find_window("Korvane: Tessaring")) << settings.errors();
    auto shown = settled(desk, [&](const surface::Surface& s) { return count(s, kGrey) > 1000; });
    ASSERT_TRUE(shown);
    out.settings = std::move(*shown);
    ASSERT_TRUE(desk.tool({"xdotool", "key", "Escape"}));
    EXPECT_EQ(settings.wait_exit(), 1) << settings.errors();
}

TEST(PresentOnX11, SharedMemoryOrTheConnectionTheServerShowsTheSamePixels)
{
    Pictures shared, sent;
    picture_on(true, shared);
    if (testing::Test::HasFatalFailure() || testing::Test::IsSkipped())
        return;
    picture_on(false, sent);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_EQ(shared.desktop.pixels(), sent.desktop.pixels()) << "the two servers started alike";
    EXPECT_TRUE(shared.first[0].pixels() == shared.desktop.pixels()) << "the first frame is the desktop as it was";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("scale " + std::to_string(i + 1));
        EXPECT_TRUE(shared.first[i].pixels() == sent.first[i].pixels());
        EXPECT_TRUE(shared.prompt[i].pixels() == sent.prompt[i].pixels());
        EXPECT_FALSE(shared.prompt[i].pixels() == shared.first[i].pixels());
    }
    EXPECT_TRUE(shared.settings.pixels() == sent.settings.pixels());
}

}  // namespace
