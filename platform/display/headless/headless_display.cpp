// The headless display's wait: the one place where a test run's time moves forward.
#include "headless_display.h"

#include <algorithm>
#include <poll.h>

#include "platform/base/trace.h"
#include "platform/display/png.h"
#include "platform/display/run_status.h"
#include "platform/display/stop_signal.h"

namespace display {

// Carries a run through scripted input, timer deadlines and snapshots without a real screen. Input
// and snapshots wait in two queues sorted by time, and wait() takes whichever falls due first,
// moving the clock there through sleep_until(). Snapshots are written inside wait(), between the
// caller's steps, while an input event or a passed deadline goes back to the caller. A stop signal
// or the stop bound ends the run from the same loop, and finish() writes the snapshots still
// queued.
HeadlessDisplay::HeadlessDisplay(int width, int height, base::Clock& clock, const surface::Surface& desktop)
    : HeadlessDisplay(width, height, clock, picture_desktop(desktop))
{
}

// The pointer starts in the middle: a 640x480 screen gives 320,240.
HeadlessDisplay::HeadlessDisplay(int width, int height, base::Clock& clock, DesktopSource desktop)
    : ScreenDisplay(clock), m_cursor{width / 2, height / 2}
{
    start_screen(width, height, std::move(desktop));
}

HeadlessDisplay::HeadlessDisplay(int width, int height, std::unique_ptr<base::Clock> clock, DesktopSource desktop)
    : ScreenDisplay(std::move(clock)), m_cursor{width / 2, height / 2}
{
    start_screen(width, height, std::move(desktop));
}

// The picture already lives in memory, so the callback that would push changed rectangles to a
// screen does nothing.
void HeadlessDisplay::present()
{
    present_changes([](WindowId, const surface::Surface&, const std::vector<surface::Rect>&) {});
}

WindowSet& HeadlessDisplay::use_desktop_windows()
{
    m_windows = std::make_unique<WindowSet>();
    use_windows(*m_windows);
    return *m_windows;
}

void HeadlessDisplay::warp_cursor(int x, int y) { m_cursor = {x, y}; }

// upper_bound finds the place after entries of the same time, so with events at 100, 200 and then
// another at 100, the new one goes second.
void HeadlessDisplay::queue_input(const InputEvent& event)
{
    auto at = std::upper_bound(m_input.begin(), m_input.end(), event.time_ms,
                               [](uint32_t t, const InputEvent& e) { return t < e.time_ms; });
    m_input.insert(at, event);
}

void HeadlessDisplay::schedule_snapshot(uint32_t ms, std::string path)
{
    auto at = std::upper_bound(m_snapshots.begin(), m_snapshots.end(), ms,
                               [](uint32_t t, const Snapshot& s) { return t < s.ms; });
    m_snapshots.insert(at, Snapshot{ms, std::move(path)});
}

// The queue must not be empty. The entry is removed before the write, so a failed snapshot is not
// tried again and the loops that call this still come to an end.
void HeadlessDisplay::take_snapshot()
{
    Snapshot shot = std::move(m_snapshots.front());
    m_snapshots.pop_front();
    std::string error = write_png(composed(), shot.path);
    if (error.empty()) {
        base::trace::note("snapshot " + shot.path);
    } else {
        base::trace::note("snapshot failed: " + error);
        m_snapshot_errors.push_back(std::move(error));
    }
}

void HeadlessDisplay::finish()
{
    while (!m_snapshots.empty())
        take_snapshot();
}

std::vector<std::string> HeadlessDisplay::problems() const
{
    std::vector<std::string> lines;
    for (const std::string& e : m_snapshot_errors)
        lines.push_back("snapshot " + e);
    return lines;
}

// A virtual clock jumps straight to ms; a real one is slept out in slices of at most a second,
// with the signal checked before each.
bool HeadlessDisplay::sleep_until(uint32_t ms)
{
    if (clock().is_virtual()) {
        clock().advance_to(ms);
        return true;
    }
    // Our own sleep rather than the clock's, so that a stop signal cuts it short. It aims at the
    // nanosecond the millisecond begins: a sleep of whole milliseconds would wake up to one late,
    // and at a 1 ms timer interval that loses ticks.
    constexpr int64_t kMaxSleepNs = 1'000'000'000;
    for (;;) {
        if (stop_signal_received())
            return false;
        const int64_t left = std::min(clock().ns_until(ms), kMaxSleepNs);
        if (left <= 0)
            return true;
        const timespec span{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        // Without a descriptor ppoll watches nothing and just sleeps; the one-second cap then
        // bounds how long it takes to look at the signal again.
        pollfd fd{stop_signal_fd(), POLLIN, 0};
        ppoll(&fd, fd.fd >= 0 ? 1 : 0, &span, nullptr);
    }
}

void HeadlessDisplay::sleep_until_signal()
{
    pollfd fd{stop_signal_fd(), POLLIN, 0};
    while (!stop_signal_received())
        poll(&fd, fd.fd >= 0 ? 1 : 0, -1);
}

WaitResult HeadlessDisplay::wait(std::optional<uint32_t> deadline_ms)
{
    if (ended())
        return end_result();
    for (;;) {
        if (const int sig = stop_signal_received())
            return end_interrupted(sig);

        const uint32_t now = clock().now_ms();
        const std::optional<uint32_t> input =
            m_input.empty() ? std::nullopt : std::optional<uint32_t>(m_input.front().time_ms);

        // Nothing can move virtual time or change the picture any more, so the snapshots up to the
        // stop bound are taken at once, without advancing the clock.
        if (clock().is_virtual() && !deadline_ms && !input) {
            while (!m_snapshots.empty() && (!m_stop_at || m_snapshots.front().ms <= *m_stop_at))
                take_snapshot();
            return end_run(kStatusNothingLeft, "nothing left to happen at " + std::to_string(now) +
                                                   " ms of virtual time: no timer, no input and no window "
                                                   "waiting to be painted");
        }

        std::optional<uint32_t> next = deadline_ms;
        if (input && (!next || *input < *next))
            next = input;
        const auto [target, stopping] = within_bound(next, m_stop_at);

        if (!m_snapshots.empty()) {
            const uint32_t t = m_snapshots.front().ms;
            // A snapshot at the same time as an event or deadline waits until that has been
            // handled: with both at 500, it shows the result. At the stop bound nothing more is
            // handled, so an equal time is taken now.
            if (!target || t < *target || (stopping && t <= *target)) {
                if (sleep_until(t))
                    take_snapshot();
                continue;
            }
        }

        if (!target) {   // a real clock with nothing to wait for: a saver waiting for its user
            sleep_until_signal();
            continue;
        }
        // Cut short by a signal: nothing has left the queues, and the top of the loop ends the
        // run.
        if (!sleep_until(*target))
            continue;
        if (stopping)
            return end_stopped(*m_stop_at);

        WaitResult r;
        // Input wins a tie with the deadline, which the caller can still meet on its next wait.
        if (input && *input <= *target) {
            r.kind = WaitResult::Kind::Event;
            r.event = m_input.front();
            m_input.pop_front();
            using Kind = InputEvent::Kind;
            // The pointer moves when the event is delivered, not when it is queued, so
            // cursor_position() matches what the caller has seen.
            if (r.event.kind == Kind::MouseMove || r.event.kind == Kind::ButtonDown || r.event.kind == Kind::ButtonUp)
                m_cursor = {r.event.x, r.event.y};
        } else {
            r.kind = WaitResult::Kind::Deadline;
        }
        return r;
    }
}

}  // namespace display
