// The SDL display on SDL's window-less "dummy" video driver: the screen it makes, how keys and
// text become virtual keys and Windows-1252 characters, its timed wait, and the desktop windows
// of configure mode.
#include "platform/display/sdl/sdl_display.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/display/run_status.h"

namespace {

using display::InputEvent;
using display::WaitResult;
using Kind = InputEvent::Kind;

// Each test gets a fresh 64 by 48 display at scale 1 from SetUp. Tests feed it by pushing raw SDL
// events onto SDL's queue and read the translated result through next_event(), so no real
// keyboard, mouse or screen takes part.
class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override { open(1); }

    // Replaces the current display with one at the given scale, so a test can call it again to
    // leave the scale SetUp chose.
    void open(int scale)
    {
        // The old display goes before the new one is made, so two do not exist at once and
        // window() has just one to find.
        m_display.reset();
        // SDL reads the driver name when its video starts, so this must come before
        // make_sdl_display(). The last argument overwrites a value from the caller's environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Left set by a running screen saver daemon, this variable would name a foreign window to
        // draw in.
        unsetenv("XSCREENSAVER_WINDOW");
        display::SdlOptions o;
        o.screen = std::pair{64, 48};   // the saver in a window of this size
        o.scale = scale;
        auto made = display::make_sdl_display(o);
        // GTEST_SKIP returns from open() with m_display empty; raised during SetUp, it keeps
        // GoogleTest from running the test body.
        if (!made)
            GTEST_SKIP() << "SDL's dummy video driver does not start: " << made.error().message;
        m_display = std::move(*made);
    }

    // Queues a whole keystroke in the order SDL reports one: press, typed text, release. The text
    // is a separate UTF-8 event, and a null text stands for a key that types nothing. The display
    // is expected to fold press and text together, so a caller reads back two events, not three.
    void push_key(SDL_Keycode key, uint16_t mod, const char* text)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        if (text) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            SDL_strlcpy(t.text.text, text, sizeof t.text.text);
            SDL_PushEvent(&t);
        }
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    // The one window the display made, as SDL knows it.
    static SDL_Window* window()
    {
        // SDL 2 has no call that lists windows, so the ids are probed upwards and the first live
        // one is taken.
        for (uint32_t id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id))
                return w;
        return nullptr;
    }

    InputEvent next_event()
    {
        // The deadline is an absolute clock time. Events are queued before this call, so the
        // second is a limit for a failing run, not a normal delay.
        const WaitResult r = m_display->wait(m_display->clock().now_ms() + 1000);
        EXPECT_EQ(r.kind, WaitResult::Kind::Event);
        return r.event;
    }

    std::unique_ptr<display::SdlDisplay> m_display;
};

TEST_F(SdlDisplayTest, ScreenHasTheGivenSizeAndStartsAsTheDesktop)
{
    EXPECT_EQ(m_display->screen().width(), 64);
    EXPECT_EQ(m_display->screen().height(), 48);
    EXPECT_EQ(m_display->screen().pixels(), m_display->desktop().pixels());
    m_display->screen().set_pixel(1, 1, 0xFF0000);
    // Rectangles exclude their right and bottom edges: {1, 1, 2, 2} is the single pixel (1, 1).
    m_display->screen().mark_changed({1, 1, 2, 2});
    m_display->present();
    EXPECT_FALSE(m_display->screen().has_changes());
}

// Checks two independent results for each press: vk names the key, ch the character, with 0 for
// none. Shift+2 with the text of a quotation mark keeps vk '2' but gives ch 0x22.
TEST_F(SdlDisplayTest, KeysBecomeVirtualKeysWithTheCharacterTheirTextTypes)
{
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        const char* text;
        uint16_t vk;
        uint8_t ch;
    };
    // Without text the character comes from the key itself: Ctrl+C gives 0x03, Alt+K gives 'k'.
    // The umlaut's two UTF-8 bytes C3 A4 become the one byte 0xE4. Function keys count up from
    // 0x70, so F13 is 0x70 + 12 = 0x7C and F24 is 0x87. Keys without a code of their own share
    // 0xFF.
    const Case cases[] = {
        {SDLK_a, 0, "a", 'A', 'a'},
        {SDLK_a, KMOD_LSHIFT, "A", 'A', 'A'},
        {SDLK_2, KMOD_LSHIFT, "\"", '2', '"'},          // the user's layout decides the character
        {0xE4, 0, "\xC3\xA4", 0xDE, 0xE4},               // a umlaut key
        {SDLK_RETURN, 0, nullptr, 0x0D, '\r'},
        {SDLK_ESCAPE, 0, nullptr, 0x1B, 0x1B},
        {SDLK_BACKSPACE, 0, nullptr, 0x08, '\b'},
        {SDLK_F1, 0, nullptr, 0x70, 0},
        {SDLK_LEFT, 0, nullptr, 0x25, 0},
        {SDLK_c, KMOD_LCTRL, nullptr, 'C', 0x03},
        {SDLK_k, KMOD_LALT, nullptr, 'K', 'k'},
        // Keys with no virtual key of Windows 3.1, or one it rarely saw: key presses that type
        // nothing; with Super held a letter is the desktop's shortcut, not the letter.
        {SDLK_LGUI, KMOD_LGUI, nullptr, 0xFF, 0},
        {SDLK_APPLICATION, 0, nullptr, 0xFF, 0},
        {SDLK_AUDIOPLAY, 0, nullptr, 0xFF, 0},
        {SDLK_PRINTSCREEN, 0, nullptr, 0x2C, 0},
        {SDLK_F13, 0, nullptr, 0x7C, 0},
        {SDLK_F24, 0, nullptr, 0x87, 0},
        {SDLK_a, KMOD_LGUI, "a", 'A', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        push_key(c.key, c.mod, c.text);
        const InputEvent down = next_event();
        EXPECT_EQ(down.kind, Kind::KeyDown);
        EXPECT_EQ(down.vk, c.vk);
        EXPECT_EQ(down.ch, c.ch);
        // The release must be read as well, or it would be taken for the next case's press.
        const InputEvent up = next_event();
        EXPECT_EQ(up.kind, Kind::KeyUp);
        EXPECT_EQ(up.vk, c.vk);
    }
}

TEST_F(SdlDisplayTest, MouseEventsAndTheDesktopsCloseRequest)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 5;
    e.button.y = 6;
    SDL_PushEvent(&e);
    // At scale 1 window and screen coordinates agree, so the point comes back unchanged.
    const InputEvent down = next_event();
    EXPECT_EQ(down.kind, Kind::ButtonDown);
    EXPECT_EQ(down.button, display::Button::Right);
    EXPECT_EQ(down.x, 5);
    EXPECT_EQ(down.y, 6);

    // The close is the window's to answer (a saver drops it), not the end of the run; the quit
    // SDL sends after it is nothing.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(next_event().kind, Kind::CloseRequest);
    // Running into the deadline proves that the quit was consumed without becoming an event.
    const WaitResult r = m_display->wait(m_display->clock().now_ms() + 30);
    EXPECT_EQ(r.kind, WaitResult::Kind::Deadline);
    EXPECT_FALSE(m_display->ended());
}

// At scale 2 the screen pixel (3, 4) covers window columns 6 and 7 in rows 8 and 9, while (5, 4)
// covers columns 10 and 11 in the same rows.
TEST_F(SdlDisplayTest, PresentsTheChangesOnlyEachPixelAsScaleTimesScale)
{
    open(2);
    SDL_Surface* shown = SDL_GetWindowSurface(window());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->w, 128);
    ASSERT_EQ(shown->h, 96);
    // The pitch is in bytes, hence the division by 4 for 32-bit pixels. The mask drops the top
    // byte, which carries no colour.
    auto at = [&](int x, int y) {
        return static_cast<const uint32_t*>(shown->pixels)[static_cast<size_t>(y) * shown->pitch / 4 + x] & 0xFFFFFF;
    };
    // Taken before anything is drawn, as the reference for the pixel that must stay unshown.
    const uint32_t desktop = at(10, 9);
    m_display->screen().set_pixel(3, 4, 0xFF0000);
    m_display->screen().set_pixel(5, 4, 0x00FF00);   // changed but not reported: stays unshown
    m_display->screen().mark_changed({3, 4, 4, 5});
    // The counter is a running total, so only the difference belongs to this present(). It counts
    // screen pixels before scaling: one pixel of 4 bytes, not the 16 bytes it fills in the window.
    const uint64_t before = m_display->presented_bytes();
    m_display->present();
    EXPECT_EQ(m_display->presented_bytes() - before, 4u);
    for (int y = 8; y < 10; ++y)
        for (int x = 6; x < 8; ++x)
            EXPECT_EQ(at(x, y), 0xFF0000u) << x << "," << y;
    EXPECT_EQ(at(10, 9), desktop);
    EXPECT_NE(at(10, 8), 0x00FF00u);
}

// The new size is wider but shorter than 64 by 48, so one event covers both growing and cropping.
TEST_F(SdlDisplayTest, ANewWindowSizeIsANewScreenSize)
{
    m_display->screen().set_pixel(1, 1, 0xABCDEF);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 80;
    e.window.data2 = 30;
    SDL_PushEvent(&e);
    EXPECT_EQ(next_event().kind, Kind::ScreenResized);
    EXPECT_EQ(m_display->screen().width(), 80);
    EXPECT_EQ(m_display->screen().height(), 30);
    EXPECT_EQ(m_display->screen().pixel(1, 1), 0xABCDEFu) << "what fits stays where it was";
    // Column 70 lies beyond the old width of 64, so it is new area and starts black.
    EXPECT_EQ(m_display->screen().pixel(70, 10), 0u);
    EXPECT_EQ(m_display->desktop().width(), 80);
}

TEST_F(SdlDisplayTest, WaitReturnsAtTheDeadline)
{
    const uint32_t deadline = m_display->clock().now_ms() + 30;
    const WaitResult r = m_display->wait(deadline);
    EXPECT_EQ(r.kind, WaitResult::Kind::Deadline);
    // Only an early return is an error; a busy machine may well wake the wait late.
    EXPECT_GE(m_display->clock().now_ms(), deadline);
}

}  // namespace

// Configure mode: each top-level of the platform a desktop window of its own.
class SdlDesktopWindowsTest : public testing::Test {
protected:
    // A scale other than 1 makes a mix-up of window pixels and screen pixels show in the numbers.
    static constexpr int kScale = 2;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("XSCREENSAVER_WINDOW");
        display::SdlOptions o;
        // With the saver off, windows() must return the interface for separate desktop windows,
        // which the rest of this fixture depends on.
        o.saver = false;
        o.scale = kScale;
        auto made = display::make_sdl_display(o);
        if (!made)
            GTEST_SKIP() << "SDL's dummy video driver does not start: " << made.error().message;
        m_display = std::move(*made);
        m_windows = m_display->windows();
        ASSERT_TRUE(m_windows);
    }

    // Several windows can exist here, so they are told apart by title. The match is exact and in
    // UTF-8, and null means no such window is left.
    static SDL_Window* sdl_window(const char* title)
    {
        for (uint32_t id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == title)
                return w;
        return nullptr;
    }

    // Silence is a valid answer in these tests, so a wait that ends without an event gives nullopt
    // instead of a failure. Each such answer costs the full 50 ms.
    std::optional<InputEvent> next_event()
    {
        const WaitResult r = m_display->wait(m_display->clock().now_ms() + 50);
        return r.kind == WaitResult::Kind::Event ? std::optional(r.event) : std::nullopt;
    }

    // The meaning of the two data values depends on the event: a move carries x and y in window
    // pixels, a close or an expose ignores them.
    void push_window_event(SDL_Window* w, uint8_t what, int data1, int data2)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(w);
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<display::SdlDisplay> m_display;
    // Obtained from m_display and not deleted here, so it is to be used only while that display
    // exists.
    display::DesktopWindows* m_windows = nullptr;
};

// The rectangle {10, 20, 40, 35} is 30 by 15 screen pixels at (10, 20). Doubled, it is an SDL
// window of 60 by 30 at (20, 40). The title goes in as Windows-1252, where the byte C4 becomes C3
// 84 in UTF-8.
TEST_F(SdlDesktopWindowsTest, EachIsAnSdlWindowOfItsSizeTitledInUtf8AndTheScreenIsNotShown)
{
    EXPECT_EQ(m_display->screen().width(), 1024 / kScale) << "the dummy desktop's, in screen pixels";
    const display::WindowId id =
        m_windows->create({10, 20, 40, 35}, "\xC4ndere Kennwort...", 0, display::DesktopWindows::Kind::Normal);
    ASSERT_NE(id, 0u);
    SDL_Window* w = sdl_window("\xC3\x84ndere Kennwort...");
    ASSERT_TRUE(w) << "titled in UTF-8";
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({20, 40, 60, 30}));
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS) << "the platform draws the frame";
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
    m_windows->show(id, true);
    m_display->present();   // a window that comes up shows all of itself

    surface::Surface& s = *m_windows->surface(id);
    ASSERT_EQ(s.width(), 30);
    s.set_pixel(3, 4, 0xFF0000);
    s.mark_changed({3, 4, 4, 5});
    m_display->screen().set_pixel(0, 0, 0x00FF00);   // GetDC(NULL)'s: drawn, not shown
    m_display->screen().mark_changed({0, 0, 1, 1});
    // Read after the first present(), so the window's full first picture is not counted. The
    // screen's own marked pixel must add nothing.
    const uint64_t before = m_display->presented_bytes();
    m_display->present();
    EXPECT_EQ(m_display->presented_bytes() - before, 4u) << "the changed pixel, once";
    SDL_Surface* shown = SDL_GetWindowSurface(w);
    ASSERT_TRUE(shown);
    const auto* pixels = static_cast<const uint32_t*>(shown->pixels);
    // (7, 9) is the lower right corner of the 2 by 2 block for pixel (3, 4), so a hit here shows
    // that the scaling reached the block's end.
    EXPECT_EQ(pixels[static_cast<size_t>(9) * shown->pitch / 4 + 7] & 0xFFFFFF, 0xFF0000u);

    m_windows->set_title(id, "Caf\xE9");
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Caf\xC3\xA9");
    m_windows->destroy(id);
    EXPECT_FALSE(sdl_window("Caf\xC3\xA9"));
}

// SDL reports points relative to the window and in scaled pixels. The click at (7, 9) halves to
// (3, 4), rounding down, and the window's corner (10, 20) makes it (13, 24).
TEST_F(SdlDesktopWindowsTest, EventsNameTheirWindowAndCarryScreenPositions)
{
    const auto kind = display::DesktopWindows::Kind::Normal;
    const display::WindowId back = m_windows->create({10, 20, 40, 35}, "back", 0, kind);
    const display::WindowId front = m_windows->create({30, 30, 60, 50}, "front", back, kind);
    SDL_Window* b = sdl_window("back");
    ASSERT_TRUE(b);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(b);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 7;
    e.button.y = 9;
    SDL_PushEvent(&e);
    std::optional<InputEvent> down = next_event();
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::ButtonDown);
    EXPECT_EQ(down->window, back);
    EXPECT_EQ(std::pair(down->x, down->y), std::pair(10 + 3, 20 + 4)) << "its corner plus the point, unscaled";

    struct Case {
        const char* what;
        uint8_t event;
        int data1, data2;
        std::optional<Kind> kind;   // none: nothing to tell
        int x, y;
    };
    // The order matters, since each move is judged against the last known position. (20, 40) is
    // the corner (10, 20) doubled and so no news; (100, 61) halves to (50, 30) and is reported
    // once; its repeat then changes nothing.
    const Case cases[] = {
        {"a close", SDL_WINDOWEVENT_CLOSE, 0, 0, Kind::CloseRequest, 0, 0},
        {"an expose", SDL_WINDOWEVENT_EXPOSED, 0, 0, Kind::Exposed, 0, 0},
        {"a move to where the platform put it", SDL_WINDOWEVENT_MOVED, 20, 40, std::nullopt, 0, 0},
        {"a window manager's move", SDL_WINDOWEVENT_MOVED, 100, 61, Kind::Moved, 50, 30},
        {"the same move again", SDL_WINDOWEVENT_MOVED, 100, 61, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        push_window_event(b, c.event, c.data1, c.data2);
        const std::optional<InputEvent> got = next_event();
        // Fatal on a mismatch, because the lines below read both optionals once one of them is
        // known to be set.
        ASSERT_EQ(got.has_value(), c.kind.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->kind, *c.kind);
        EXPECT_EQ(got->window, back);
        if (got->kind == Kind::Moved) {
            EXPECT_EQ(std::pair(got->x, got->y), std::pair(c.x, c.y));
        }
    }
    // The id must be fetched while the window still lives; afterwards the pointer b is no longer
    // valid.
    const uint32_t gone = SDL_GetWindowID(b);
    m_windows->destroy(front);
    m_windows->destroy(back);
    // Built by hand because push_window_event() needs a live window to get the id from.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = gone;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    EXPECT_FALSE(next_event()) << "a window that is gone asks nothing";
}
