// The driver choice, with a few tries for an X server that drops a connection made right after
// another client's went away (Xvfb does, about one start in ten).
#include "sdl_video.h"

#include <SDL.h>
#include <cstdlib>

#include "platform/display/run_status.h"
#include "sdl_display.h"

namespace display {

namespace {

constexpr int kAttempts = 5;

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool start(const char* driver)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    for (int attempt = 0; attempt < kAttempts; ++attempt)
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
    return false;
}

}  // namespace

bool sdl_desktop_named()
{
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty() || !env("SDL_VIDEODRIVER").empty();
}

base::Result<void> start_sdl_video()
{
    // Our own handlers end the run cleanly; SDL's would turn a signal into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With no session bus named, D-Bus would start one for the display (dbus-launch), a daemon
    // that outlives us; a saver has no use for it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (!env("SDL_VIDEODRIVER").empty()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return {};
        return base::Error{"SDL cannot start its video driver '" + env("SDL_VIDEODRIVER") + "': " + SDL_GetError(),
                           kStatusNoDisplay};
    }
    const std::string x11 = env("DISPLAY");
    const std::string wayland = env("WAYLAND_DISPLAY");
    if (!x11.empty() && start("x11"))
        return {};
    if (!wayland.empty() && start("wayland"))
        return {};
    if (!x11.empty())
        return base::Error{"cannot open the X display '" + x11 + "' (no X server answers there; unset DISPLAY or "
                           "use --display headless to run without a screen)",
                           kStatusNoDisplay};
    if (!wayland.empty())
        return base::Error{"cannot connect to the Wayland display '" + wayland + "': " + SDL_GetError(), kStatusNoDisplay};
    return base::Error{"no desktop to show on: neither DISPLAY nor WAYLAND_DISPLAY is set", kStatusNoDisplay};
}

void stop_sdl_video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace display
