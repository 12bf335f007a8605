// The web display's side of the page: the canvas, the page's input queue and the wait, through
// the functions of web_display.js.
#include "web_display.h"

#include <string>

#include "dom_keys.h"
#include "platform/display/run_status.h"
#include "platform/base/clock.h"

extern "C" {
// web_display.js: the canvas gets the screen's size, then changed rectangles of its pixels.
void tess_web_screen(int width, int height);
void tess_web_put(const uint32_t* pixels, int stride, int x, int y, int width, int height);
void tess_web_cursor(int visible);
// Where the page last saw the pointer, in screen pixels; 0 when it has not seen it yet.
int tess_web_pointer(int* x, int* y);
// Sleeps until the page has input or timeout_ms passed (< 0: no bound); suspends the program.
void tess_web_wait(int timeout_ms);
// The oldest input of the page's queue into fields (kind, x, y, button, shift, ctrl) and code and
// key (DOM names, NUL-terminated within their sizes); 0 when the queue is empty.
int tess_web_next_input(int* fields, char* code, int code_size, char* key, int key_size);
}

namespace display {

namespace {

std::unique_ptr<base::Clock> make_clock(const WebOptions& o)
{
    if (o.virtual_clock)
        return std::make_unique<base::VirtualClock>(o.clock_seconds >= 0 ? o.clock_seconds
                                                                            : base::RealClock().unix_seconds());
    return std::make_unique<base::RealClock>(o.clock_seconds);
}

// The kinds of input index.html queues.
enum PageInput { kMove = 0, kDown = 1, kUp = 2, kKeyDown = 3, kKeyUp = 4 };

}  // namespace

WebDisplay::WebDisplay(WebOptions options) : ScreenDisplay(make_clock(options)), m_stop_at(options.stop_at)
{
    start_screen(options.width, options.height, std::move(options.desktop));
    tess_web_screen(options.width, options.height);
    // The pointer rests where the page saw it last: a saver measures movements from there.
    int x = 0, y = 0;
    if (tess_web_pointer(&x, &y) && x >= 0 && y >= 0 && x < options.width && y < options.height)
        m_cursor = surface::Point{x, y};
}

void WebDisplay::present()
{
    // Once the display has ended the run (its bound, a hang) the canvas keeps the frame of that
    // moment, as a snapshot would: the module's teardown after it is not shown. USER presents
    // only once no window waits to be painted, so the end puts on the canvas what the screen
    // holds then (at stop-at 0 nothing was presented yet).
    if (!ended())
        put_changes();
}

void WebDisplay::put_changes()
{
    present_changes([](WindowId, const surface::Surface& s, const std::vector<surface::Rect>& rects) {
        for (const surface::Rect& r : rects)
            tess_web_put(s.row(r.top) + r.left, s.width(), r.left, r.top, r.width(), r.height());
        return true;
    });
}

void WebDisplay::set_cursor_visible(bool visible) { tess_web_cursor(visible ? 1 : 0); }

void WebDisplay::take_page_input()
{
    int f[6];
    char code[32], key[16];
    while (tess_web_next_input(f, code, sizeof code, key, sizeof key)) {
        InputEvent e;
        e.time_ms = clock().now_ms();
        e.x = f[1];
        e.y = f[2];
        switch (f[0]) {
        case kMove: e.kind = InputEvent::Kind::MouseMove; break;
        case kDown: e.kind = InputEvent::Kind::ButtonDown; break;
        case kUp: e.kind = InputEvent::Kind::ButtonUp; break;
        case kKeyDown:
        case kKeyUp: {
            const std::optional<uint16_t> vk = vk_from_dom_code(code);
            if (!vk)
                continue;
            e.kind = f[0] == kKeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.vk = *vk;
            if (f[0] == kKeyDown)
                e.ch = char_for_dom_key(*vk, key, f[4] != 0, f[5] != 0);
            break;
        }
        default: continue;
        }
        // DOM buttons: 0 main, 1 middle, 2 secondary.
        e.button = f[3] == 2 ? Button::Right : f[3] == 1 ? Button::Middle : Button::Left;
        if (e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
            e.kind == InputEvent::Kind::ButtonUp)
            m_cursor = surface::Point{e.x, e.y};
        m_input.push_back(e);
    }
}

WaitResult WebDisplay::wait(std::optional<uint32_t> deadline_ms)
{
    if (ended())
        return end_result();
    for (;;) {
        take_page_input();
        if (!m_input.empty()) {
            WaitResult r;
            r.kind = WaitResult::Kind::Event;
            r.event = m_input.front();
            m_input.pop_front();
            return r;
        }
        const auto [target, stopping] = within_bound(deadline_ms, m_stop_at);
        const uint32_t now = clock().now_ms();
        if (clock().is_virtual()) {
            // A page's input only comes between waits of real time: a virtual run is as it was
            // started, and with nothing due it can never go on, whatever its bound.
            if (!deadline_ms) {
                put_changes();
                return end_run(kStatusNothingLeft, "nothing left to happen at " + std::to_string(now) +
                                                       " ms of virtual time: no timer and no window "
                                                       "waiting to be painted");
            }
            clock().advance_to(*target);   // target: the deadline or the bound before it
        } else if (!target || static_cast<int32_t>(*target - now) > 0) {
            tess_web_wait(target ? static_cast<int>(*target - now) : -1);
            continue;
        }
        if (stopping) {
            put_changes();
            return end_stopped(*m_stop_at);
        }
        WaitResult r;
        r.kind = WaitResult::Kind::Deadline;
        return r;
    }
}

}  // namespace display
