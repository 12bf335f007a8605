// SDL2 backend: presents only the changed rectangles, sleeps in SDL_WaitEventTimeout between
// events, and turns SDL keys and text into virtual keys and Windows-1252 characters.
#include "sdl_display.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform/kernel/cp1252.h"
#include "platform/display/desktop.h"
#include "platform/display/keys.h"
#include "platform/display/run_status.h"
#include "platform/display/stop_signal.h"

namespace display {

namespace {

// Longest sleep between looks at the stop-signal flag: SDL's wait does not see our self-pipe.
constexpr int kSignalSliceMs = 500;

uint16_t vk_from_keycode(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<uint16_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<uint16_t>(k);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<uint16_t>(vk::F1 + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<uint16_t>(vk::Numpad0 + 1 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0: return vk::Numpad0;
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PERIOD: return vk::Decimal;
    case SDLK_KP_DIVIDE: return vk::Divide;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_PAUSE: return 0x13;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    default: break;
    }
    // Other printable keys are named by the character they type: find its key.
    if (k > 0 && k < 0x10000 && !(k & SDLK_SCANCODE_MASK))
        if (auto ch = kernel::cp1252_from_unicode(static_cast<char32_t>(k)))
            if (auto stroke = keystroke_for_char(*ch))
                return stroke->vk;
    return 0;
}

Button button_from_sdl(uint8_t b)
{
    return b == SDL_BUTTON_RIGHT ? Button::Right : b == SDL_BUTTON_MIDDLE ? Button::Middle : Button::Left;
}

class SdlDisplayImpl final : public SdlDisplay {
public:
    SdlDisplayImpl(kernel::Clock& clock, std::optional<uint32_t> stop_at) : m_clock(clock), m_stop_at(stop_at) {}
    ~SdlDisplayImpl() override
    {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const SdlOptions& o, std::string& error);

    surface::Surface& screen() override { return m_screen; }
    const surface::Surface& desktop() const override { return m_desktop; }
    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    kernel::Clock& clock() override { return m_clock; }
    std::optional<surface::Point> cursor_position() const override;
    void warp_cursor(int x, int y) override;
    void set_cursor_visible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

private:
    void translate(const SDL_Event& ev);
    void push_key(InputEvent::Kind kind, uint16_t key, uint8_t ch);
    void show_all();

    kernel::Clock& m_clock;
    std::optional<uint32_t> m_stop_at;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    surface::Surface m_desktop;
    surface::Surface m_screen;
    std::deque<InputEvent> m_pending;
};

bool SdlDisplayImpl::open(const SdlOptions& o, std::string& error)
{
    unsigned long foreign = o.window_id.value_or(0);
    if (!foreign)
        if (const char* env = std::getenv("XSCREENSAVER_WINDOW"))
            foreign = std::strtoul(env, nullptr, 0);

    int w = 640, h = 480;
    if (foreign) {
        m_window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(foreign)));
        if (m_window)
            SDL_GetWindowSize(m_window, &w, &h);
    } else if (o.full_screen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
        if (o.screen)
            std::tie(w, h) = *o.screen;
        m_window = SDL_CreateWindow("Tessaring", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                    SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        if (o.screen)
            std::tie(w, h) = *o.screen;
        m_window = SDL_CreateWindow("Tessaring", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    }
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        error = SDL_GetError();
        return false;
    }
    // The screen keeps its size; a window of another size shows it scaled, and SDL maps the
    // mouse back to screen pixels.
    SDL_RenderSetLogicalSize(m_renderer, w, h);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!m_texture) {
        error = SDL_GetError();
        return false;
    }
    m_desktop = o.desktop ? fit_desktop(*o.desktop, w, h) : make_desktop(w, h);
    m_desktop.take_changes();
    m_screen = m_desktop;
    m_screen.mark_changed(m_screen.bounds());
    SDL_StartTextInput();
    present();
    return true;
}

void SdlDisplayImpl::show_all()
{
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void SdlDisplayImpl::present()
{
    if (!m_screen.has_changes())
        return;
    const int pitch = m_screen.width() * 4;
    for (const surface::Rect& r : m_screen.take_changes()) {
        const SDL_Rect rect{r.left, r.top, r.width(), r.height()};
        SDL_UpdateTexture(m_texture, &rect, m_screen.row(r.top) + r.left, pitch);
    }
    show_all();
}

std::optional<surface::Point> SdlDisplayImpl::cursor_position() const
{
    // SDL learns the pointer's place in the window only from motion events; before the first
    // one, only the server can say where it rests.
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(m_window, &wx, &wy);
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (ww <= 0 || wh <= 0)
        return std::nullopt;
    const surface::Point p{(gx - wx) * m_screen.width() / ww, (gy - wy) * m_screen.height() / wh};
    if (gx < wx || gy < wy || !m_screen.bounds().contains(p.x, p.y))
        return std::nullopt;
    return p;
}

void SdlDisplayImpl::warp_cursor(int x, int y)
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const int sx = m_screen.width() ? x * ww / m_screen.width() : x;
    const int sy = m_screen.height() ? y * wh / m_screen.height() : y;
    SDL_WarpMouseInWindow(m_window, sx, sy);
}

void SdlDisplayImpl::push_key(InputEvent::Kind kind, uint16_t key, uint8_t ch)
{
    InputEvent e;
    e.kind = kind;
    e.vk = key;
    e.ch = ch;
    e.time_ms = m_clock.now_ms();
    m_pending.push_back(e);
}

void SdlDisplayImpl::translate(const SDL_Event& ev)
{
    InputEvent e;
    e.time_ms = m_clock.now_ms();
    switch (ev.type) {
    case SDL_QUIT:
        end_run(0, "the window was closed");
        return;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            show_all();
        return;
    case SDL_MOUSEMOTION:
        e.kind = InputEvent::Kind::MouseMove;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        m_pending.push_back(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.button = button_from_sdl(ev.button.button);
        m_pending.push_back(e);
        return;
    case SDL_KEYDOWN: {
        const uint16_t key = vk_from_keycode(ev.key.keysym.sym);
        if (!key)
            return;
        const bool shift = ev.key.keysym.mod & KMOD_SHIFT;
        const bool control = ev.key.keysym.mod & KMOD_CTRL;
        // The character comes as a text event right behind its key; it knows the user's layout.
        uint8_t ch = 0;
        SDL_Event text;
        if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
            SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            if (auto cps = kernel::decode_utf8(text.text.text); cps && cps->size() == 1)
                ch = kernel::cp1252_from_unicode((*cps)[0]).value_or(0);
        }
        if (!ch) {
            const uint8_t plain = char_for_key(key, shift, control);
            // Only the control characters: printable ones would be the US layout's guess.
            if (plain < 0x20 || plain == 0x7F || (control && key == vk::Space))
                ch = plain;
            if (ev.key.keysym.mod & KMOD_ALT)   // no text event comes with ALT held
                ch = char_for_key(key, shift, false);
        }
        push_key(InputEvent::Kind::KeyDown, key, ch);
        return;
    }
    case SDL_KEYUP:
        if (const uint16_t key = vk_from_keycode(ev.key.keysym.sym))
            push_key(InputEvent::Kind::KeyUp, key, 0);
        return;
    case SDL_TEXTINPUT: {
        // Text without a key of its own (composed with a dead key or an input method).
        if (auto cps = kernel::decode_utf8(ev.text.text))
            for (char32_t c : *cps)
                if (auto ch = kernel::cp1252_from_unicode(c))
                    if (auto stroke = keystroke_for_char(*ch)) {
                        push_key(InputEvent::Kind::KeyDown, stroke->vk, *ch);
                        push_key(InputEvent::Kind::KeyUp, stroke->vk, 0);
                    }
        return;
    }
    default:
        return;
    }
}

WaitResult SdlDisplayImpl::wait(std::optional<uint32_t> deadline_ms)
{
    for (;;) {
        if (ended())
            return end_result();
        if (const int sig = stop_signal_received())
            return end_run(kStatusInterrupted, "interrupted by signal " + std::to_string(sig));
        if (!m_pending.empty()) {
            WaitResult r;
            r.kind = WaitResult::Kind::Event;
            r.event = m_pending.front();
            m_pending.pop_front();
            return r;
        }
        const uint32_t now = m_clock.now_ms();
        std::optional<uint32_t> target = deadline_ms;
        const bool stopping = m_stop_at && (!target || *target >= *m_stop_at);
        if (stopping)
            target = m_stop_at;
        if (target && now >= *target) {
            if (stopping)
                return end_run(kStatusStopped, "stopped at " + std::to_string(*m_stop_at) + " ms");
            WaitResult r;
            r.kind = WaitResult::Kind::Deadline;
            return r;
        }
        const int timeout = target ? static_cast<int>(std::min<uint32_t>(*target - now, kSignalSliceMs)) : kSignalSliceMs;
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, timeout))
            translate(ev);
    }
}

}  // namespace

bool sdl_video_available()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<SdlDisplay> make_sdl_display(const SdlOptions& options, kernel::Clock& clock, std::string& error)
{
    // Our own handlers end the run cleanly; SDL's would turn a signal into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto d = std::make_unique<SdlDisplayImpl>(clock, options.stop_at);
    if (!d->open(options, error))
        return nullptr;
    return d;
}

}  // namespace display
