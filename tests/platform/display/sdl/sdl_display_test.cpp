// The SDL display on SDL's window-less "dummy" video driver: the screen it makes, how keys and
// text become virtual keys and Windows-1252 characters, and its timed wait.
#include "platform/display/sdl/sdl_display.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/display/run_status.h"

namespace {

using display::InputEvent;
using display::WaitResult;
using Kind = InputEvent::Kind;

class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override { open(1); }

    void open(int scale)
    {
        m_display.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("XSCREENSAVER_WINDOW");
        display::SdlOptions o;
        o.saver = false;
        o.screen = std::pair{64, 48};
        o.scale = scale;
        display::OpenError error;
        m_display = display::make_sdl_display(o, error);
        if (!m_display)
            GTEST_SKIP() << "SDL's dummy video driver does not start: " << error.message;
    }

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
        for (uint32_t id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id))
                return w;
        return nullptr;
    }

    InputEvent next_event()
    {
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
    m_display->screen().mark_changed({1, 1, 2, 2});
    m_display->present();
    EXPECT_FALSE(m_display->screen().has_changes());
}

TEST_F(SdlDisplayTest, KeysBecomeVirtualKeysWithTheCharacterTheirTextTypes)
{
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        const char* text;
        uint16_t vk;
        uint8_t ch;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        push_key(c.key, c.mod, c.text);
        const InputEvent down = next_event();
        EXPECT_EQ(down.kind, Kind::KeyDown);
        EXPECT_EQ(down.vk, c.vk);
        EXPECT_EQ(down.ch, c.ch);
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
    const WaitResult r = m_display->wait(m_display->clock().now_ms() + 30);
    EXPECT_EQ(r.kind, WaitResult::Kind::Deadline);
    EXPECT_FALSE(m_display->ended());
}

TEST_F(SdlDisplayTest, PresentsTheChangesOnlyEachPixelAsScaleTimesScale)
{
    open(2);
    SDL_Surface* shown = SDL_GetWindowSurface(window());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->w, 128);
    ASSERT_EQ(shown->h, 96);
    auto at = [&](int x, int y) {
        return static_cast<const uint32_t*>(shown->pixels)[static_cast<size_t>(y) * shown->pitch / 4 + x] & 0xFFFFFF;
    };
    const uint32_t desktop = at(10, 9);
    m_display->screen().set_pixel(3, 4, 0xFF0000);
    m_display->screen().set_pixel(5, 4, 0x00FF00);   // changed but not reported: stays unshown
    m_display->screen().mark_changed({3, 4, 4, 5});
    const uint64_t before = m_display->presented_bytes();
    m_display->present();
    EXPECT_EQ(m_display->presented_bytes() - before, 4u);
    for (int y = 8; y < 10; ++y)
        for (int x = 6; x < 8; ++x)
            EXPECT_EQ(at(x, y), 0xFF0000u) << x << "," << y;
    EXPECT_EQ(at(10, 9), desktop);
    EXPECT_NE(at(10, 8), 0x00FF00u);
}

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
    EXPECT_EQ(m_display->screen().pixel(70, 10), 0u);
    EXPECT_EQ(m_display->desktop().width(), 80);
}

TEST_F(SdlDisplayTest, WaitReturnsAtTheDeadline)
{
    const uint32_t deadline = m_display->clock().now_ms() + 30;
    const WaitResult r = m_display->wait(deadline);
    EXPECT_EQ(r.kind, WaitResult::Kind::Deadline);
    EXPECT_GE(m_display->clock().now_ms(), deadline);
}

}  // namespace
