// A kaleidoscope tick: the module's own AnimateStep (a walking centre, a radius pulsing 32 .. 1,
// the oldest circle erased in black: GetDC, two pens, a hollow brush, eight ellipses, ReleaseDC)
// on a full-screen window, against a bare midpoint loop drawing the same circles; and the tick of
// circles centred near -32768, whose boxes are 65,472 rows tall, against the stores of their
// visible rows.
#include <algorithm>
#include <optional>
#include <vector>

#include "bench.h"
#include "module/saver/kaleidoscope.h"
#include "platform/base/clock.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/user.h"

namespace {

using bench::height;
using bench::width;

// The references' chain of circles, with the saver's arithmetic: 16-bit positions, a bounce and
// clamp with a 32-pixel margin, a radius of 32 - pulse, five circles on screen.
class Chain {
public:
    static constexpr int kCircles = 5;
    struct Circle {
        int16_t x = 0, y = 0, r = 0;
    };

    Chain(int w, int h, int16_t y0, int16_t y_step) : m_w(w), m_h(h), m_y_step(y_step) { m_ring[0] = {0, y0, 32}; }

    // One tick: the circle to erase (none while the chain fills) and the new one.
    std::optional<Circle> advance(Circle& drawn)
    {
        ++m_length;
        const int previous = m_current;
        m_current = (m_current + 1) % (kCircles + 1);
        Circle c{static_cast<int16_t>(m_ring[previous].x + m_x_step), static_cast<int16_t>(m_ring[previous].y + m_y_step),
                 static_cast<int16_t>(32 - m_pulse)};
        m_pulse = static_cast<int16_t>(m_pulse + m_pulse_step);
        if (m_pulse >= 31 && m_pulse_step > 0)
            m_pulse_step = -1;
        if (m_pulse <= 1 && m_pulse_step < 0)
            m_pulse_step = 1;
        if ((static_cast<int16_t>(c.y + 32) >= m_h && m_y_step > 0) || (static_cast<int16_t>(c.y - 32) <= 0 && m_y_step < 0))
            m_y_step = static_cast<int16_t>(-m_y_step);
        if ((static_cast<int16_t>(c.x + 32) >= m_w && m_x_step > 0) || (static_cast<int16_t>(c.x - 32) <= 0 && m_x_step < 0))
            m_x_step = static_cast<int16_t>(-m_x_step);
        if (static_cast<int16_t>(c.x - 32) < 0)
            c.x = 32;
        if (static_cast<int16_t>(c.x + 32) > m_w)
            c.x = static_cast<int16_t>(m_w - 32);
        if (static_cast<int16_t>(c.y - 32) < 0)
            c.y = 32;
        if (static_cast<int16_t>(c.y + 32) > m_h)
            c.y = static_cast<int16_t>(m_h - 32);
        m_ring[m_current] = c;
        drawn = c;
        m_colour = (m_colour + 0x030507) & 0xFFFFFF;
        if (m_length < kCircles)
            return std::nullopt;
        m_length = kCircles;
        return m_ring[(m_current + 1) % (kCircles + 1)];
    }
    COLORREF colour() const { return m_colour; }

private:
    int m_w, m_h;
    Circle m_ring[kCircles + 1];
    int m_current = 0;
    int m_length = 0;
    int16_t m_pulse = 0, m_pulse_step = 1;
    int16_t m_x_step = 3, m_y_step;
    COLORREF m_colour = RGB(64, 128, 192);
};

// The four boxes of a circle and its mirror images, in 16-bit arithmetic.
struct Box {
    int l, t, r, b;
};
void mirrored_boxes(const Chain::Circle& c, int w, int h, Box out[4])
{
    auto s16 = [](int v) { return static_cast<int16_t>(v); };
    const int l = s16(c.x - c.r), t = s16(c.y - c.r), r = s16(c.x + c.r), b = s16(c.y + c.r);
    out[0] = {l, t, r, b};
    out[1] = {s16(w - r), t, s16(w - l), b};
    out[2] = {s16(w - r), s16(h - b), s16(w - l), s16(h - t)};
    out[3] = {l, s16(h - b), r, s16(h - t)};
}

// A headless screen with the saver's full-screen window on it.
class SaverScreen {
public:
    SaverScreen(int w, int h) : m_clock(0)
    {
        m_display.emplace(w, h, m_clock, surface::Surface(w, h, 0));
        base::set_clock(&m_clock);
        display::set_current(&*m_display);
        user::reset_for_tests();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 1;
        wc.lpszClassName = "BenchSaver";
        RegisterClass(&wc);
        m_hwnd = CreateWindow("BenchSaver", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, 0, 0, 1, nullptr);
    }
    ~SaverScreen()
    {
        user::reset_for_tests();
        display::set_current(nullptr);
        base::set_clock(nullptr);
    }
    SaverScreen(const SaverScreen&) = delete;
    SaverScreen& operator=(const SaverScreen&) = delete;

    HWND hwnd() const { return m_hwnd; }
    surface::Surface& screen() { return m_display->screen(); }

private:
    base::VirtualClock m_clock;
    std::optional<display::HeadlessDisplay> m_display;
    HWND m_hwnd = 0;
};

// The saver's chain as its window's creation leaves it: five circles, steps of 3 and y_step,
// the seed at (0, y0).
void start_chain(int16_t y0, int16_t y_step)
{
    Kaleidoscope = KaleidoscopeState{};
    Kaleidoscope.circleRing[0] = {0, y0, BaseRadius};
    Kaleidoscope.xStep = 3;
    Kaleidoscope.yStep = y_step;
    Kaleidoscope.objectCount = Chain::kCircles;
}

void tick(benchmark::State& state, int16_t y0, int16_t y_step)
{
    const int w = width(state), h = height(state);
    SaverScreen saver(w, h);
    start_chain(y0, y_step);
    for (auto _ : state) {
        AnimateStep(saver.hwnd());
        saver.screen().take_changes();   // what the display does each frame
    }
    Kaleidoscope = KaleidoscopeState{};
    const auto px = saver.screen().pixels();
    if (std::all_of(px.begin(), px.end(), [](uint32_t p) { return p == 0; }))
        state.SkipWithError("the ticks drew nothing");
}

void BM_KaleidoscopeTick(benchmark::State& state) { tick(state, 0, 5); }
// yPosition=32768 and yVelocity=0, as a hand-edited control.ini can ask.
void BM_KaleidoscopeTickHuge(benchmark::State& state) { tick(state, -32768, 0); }

// The floor: the same circles as midpoint loops written straight into the pixels.
void midpoint_circle(std::vector<uint32_t>& px, int w, int h, const Box& b, uint32_t colour)
{
    const int cx = (b.l + b.r) / 2, cy = (b.t + b.b) / 2, radius = (b.r - b.l) / 2 - 1;
    if (radius < 0 || cx - radius < 0 || cx + radius >= w || cy - radius < 0 || cy + radius >= h)
        return;
    auto put = [&](int x, int y) { px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = colour; };
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        put(cx + x, cy + y), put(cx - x, cy + y), put(cx + x, cy - y), put(cx - x, cy - y);
        put(cx + y, cy + x), put(cx - y, cy + x), put(cx + y, cy - x), put(cx - y, cy - x);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// The floor for the huge tick: the same boxes, and for each row of a box that shows, its two
// outermost pixels written straight into the pixels, as the tall outline has them near its
// middle: the stores alone, one cache line a row.
void huge_box_rows(std::vector<uint32_t>& px, int w, int h, const Box& b, uint32_t colour)
{
    const int l = std::min(b.l, b.r), r = std::max(b.l, b.r), top = std::max(0, std::min(b.t, b.b)),
              bottom = std::min(h, std::max(b.t, b.b));
    if (l < 0 || r > w || r - l < 2)
        return;
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        row[l] = colour;
        row[r - 1] = colour;
    }
}

using DrawBox = void (*)(std::vector<uint32_t>& px, int w, int h, const Box& b, uint32_t colour);

// The chain's ticks with each box drawn straight into a pixel buffer by Draw (a template
// argument, so that it is inlined as a hand-written loop would be).
template <DrawBox Draw>
void bare_ticks(benchmark::State& state, int16_t y0, int16_t y_step)
{
    const int w = width(state), h = height(state);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    Chain chain(w, h, y0, y_step);
    for (auto _ : state) {
        Chain::Circle drawn;
        const std::optional<Chain::Circle> erased = chain.advance(drawn);
        Box boxes[4];
        if (erased) {
            mirrored_boxes(*erased, w, h, boxes);
            for (const Box& b : boxes)
                Draw(px, w, h, b, 0);
        }
        mirrored_boxes(drawn, w, h, boxes);
        for (const Box& b : boxes)
            Draw(px, w, h, b, chain.colour());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(px.data());
}

void BM_BareCircleLoop(benchmark::State& state) { bare_ticks<midpoint_circle>(state, 0, 5); }
void BM_BareHugeLoop(benchmark::State& state) { bare_ticks<huge_box_rows>(state, -32768, 0); }

}  // namespace

BENCHMARK(BM_KaleidoscopeTick)->Apply(bench::screen_sizes);
BENCHMARK(BM_BareCircleLoop)->Apply(bench::screen_sizes);
BENCHMARK(BM_KaleidoscopeTickHuge)->Apply(bench::screen_sizes);
BENCHMARK(BM_BareHugeLoop)->Apply(bench::screen_sizes);
