// The in-memory screen: input from a script, a virtual or real clock, PNG snapshots at given
// times, and an optional bound at which the run stops.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/run_end.h"

namespace display {

class HeadlessDisplay final : public Display, public RunEnd {
public:
    // The screen starts as a copy of the desktop picture, scaled by nothing: a picture of another
    // size is placed at the top left on black.
    HeadlessDisplay(int width, int height, kernel::Clock& clock, const surface::Surface& desktop);
    HeadlessDisplay(int width, int height, std::unique_ptr<kernel::Clock> clock, const surface::Surface& desktop);

    surface::Surface& screen() override { return m_screen; }
    const surface::Surface& desktop() const override { return m_desktop; }
    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    kernel::Clock& clock() override { return m_clock; }
    std::optional<surface::Point> cursor_position() const override { return m_cursor; }
    void warp_cursor(int x, int y) override;
    void set_cursor_visible(bool visible) override { m_cursor_visible = visible; }

    // Events come out in time order; events with equal times in the order they were queued.
    void queue_input(const InputEvent& event);
    // Writes the screen to path once everything due before ms has been handled.
    void schedule_snapshot(uint32_t ms, std::string path);
    // The run ends when the clock would reach ms; what is due at ms itself is not handled.
    void set_stop_at(std::optional<uint32_t> ms) { m_stop_at = ms; }

    // The run is over (the module returned): writes the snapshots not yet taken, showing the
    // screen as it was left.
    void finish();

    const std::vector<std::string>& snapshot_errors() const { return m_snapshot_errors; }
    size_t pending_input() const { return m_input.size(); }
    size_t pending_snapshots() const { return m_snapshots.size(); }

    int present_count() const { return m_presents; }
    bool cursor_visible() const { return m_cursor_visible; }

private:
    struct Snapshot {
        uint32_t ms;
        std::string path;
    };

    void take_snapshot();
    // False when a stop signal cut the sleep short.
    bool sleep_until(uint32_t ms);
    void sleep_until_signal();

    std::unique_ptr<kernel::Clock> m_owned_clock;
    kernel::Clock& m_clock;
    surface::Surface m_desktop;
    surface::Surface m_screen;
    std::deque<InputEvent> m_input;
    std::deque<Snapshot> m_snapshots;
    std::optional<uint32_t> m_stop_at;
    std::vector<std::string> m_snapshot_errors;
    int m_presents = 0;
    surface::Point m_cursor;
    bool m_cursor_visible = true;
};

}  // namespace display
