// The screen in a browser page: the canvas shows the changed rectangles, DOM input becomes the
// platform's input events, and a wait sleeps on the browser's timers (the program is suspended
// by Asyncify meanwhile, so the page stays responsive).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/display/screen_display.h"

namespace display {

struct WebOptions {
    int width = 640;
    int height = 480;
    bool virtual_clock = false;
    int64_t clock_seconds = -1;   // the wall clock at the start; < 0: the browser's
    std::optional<uint32_t> stop_at;
    DesktopSource desktop;
};

class WebDisplay final : public ScreenDisplay {
public:
    explicit WebDisplay(WebOptions options);

    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    std::optional<surface::Point> cursor_position() const override { return m_cursor; }
    void warp_cursor(int x, int y) override { m_cursor = surface::Point{x, y}; }
    void set_cursor_visible(bool visible) override;

private:
    // Puts the screen's changes since the last present on the canvas.
    void put_changes();
    // Takes what the page has queued.
    void take_page_input();

    std::optional<uint32_t> m_stop_at;
    std::deque<InputEvent> m_input;
    std::optional<surface::Point> m_cursor;
};

}  // namespace display
