// The in-memory screen: input from a script, a virtual or real clock, PNG snapshots at given
// times, and an optional bound at which the run stops.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/screen_display.h"

namespace display {

class HeadlessDisplay final : public ScreenDisplay {
public:
    // The screen starts as the desktop picture, scaled by nothing: a picture of another size is
    // placed at the top left on black.
    HeadlessDisplay(int width, int height, base::Clock& clock, const surface::Surface& desktop);
    HeadlessDisplay(int width, int height, base::Clock& clock, DesktopSource desktop);
    HeadlessDisplay(int width, int height, std::unique_ptr<base::Clock> clock, DesktopSource desktop);
    HeadlessDisplay(int width, int height, std::unique_ptr<base::Clock> clock, const surface::Surface& desktop)
        : HeadlessDisplay(width, height, std::move(clock), picture_desktop(desktop))
    {
    }

    void present() override;
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    std::optional<surface::Point> cursor_position() const override { return m_cursor; }
    void warp_cursor(int x, int y) override;
    void set_cursor_visible(bool visible) override { m_cursor_visible = visible; }

    // Each top-level window on a desktop window of its own, kept in memory, as a desktop shows
    // them in configure mode; snapshots show them over the screen. Call before USER starts.
    WindowSet& use_desktop_windows();

    // Events come out in time order; events with equal times in the order they were queued.
    void queue_input(const InputEvent& event);
    // Writes the screen to path once everything due before ms has been handled.
    void schedule_snapshot(uint32_t ms, std::string path);
    // The run ends when the clock would reach ms; what is due at ms itself is not handled.
    void set_stop_at(std::optional<uint32_t> ms) { m_stop_at = ms; }

    // The run is over (the module returned): writes the snapshots not yet taken, showing the
    // screen as it was left.
    void finish() override;
    std::vector<std::string> problems() const override;

    const std::vector<std::string>& snapshot_errors() const { return m_snapshot_errors; }
    size_t pending_input() const { return m_input.size(); }
    size_t pending_snapshots() const { return m_snapshots.size(); }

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

    std::unique_ptr<WindowSet> m_windows;
    std::deque<InputEvent> m_input;
    std::deque<Snapshot> m_snapshots;
    std::optional<uint32_t> m_stop_at;
    std::vector<std::string> m_snapshot_errors;
    surface::Point m_cursor;
    bool m_cursor_visible = true;
};

}  // namespace display
