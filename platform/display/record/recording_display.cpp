// The recording's timeline. The encoder's picture is the pending frame: the screen as last
// presented, not yet encoded because its duration, or a later picture merged into its slot, is
// still to come. It is encoded once a different picture arrives a frame's time later.
#include "recording_display.h"

#include <algorithm>
#include <cstring>

#include "platform/display/record/frame_scale.h"
#include "platform/display/run_end.h"
#include "platform/display/run_status.h"

namespace display {

namespace {

int scaled_side(int side, RecordScale scale) { return std::max(1, scale.scaled(side)); }

bool fits_webp(const surface::Surface& screen, RecordScale scale)
{
    return scaled_side(screen.width(), scale) <= kMaxWebpSide && scaled_side(screen.height(), scale) <= kMaxWebpSide;
}

// A picture too large for WebP is refused before anything is allocated for it.
int picture_side(const surface::Surface& screen, RecordScale scale, int side)
{
    return fits_webp(screen, scale) ? scaled_side(side, scale) : 1;
}

// The earlier of two bounds, either of which may be missing.
std::optional<uint32_t> earlier(std::optional<uint32_t> a, std::optional<uint32_t> b)
{
    return a && b ? std::min(*a, *b) : a ? a : b;
}

}  // namespace

RecordingDisplay::RecordingDisplay(Display& shown, RecordRequest request, std::optional<uint32_t> stop_at,
                                   int progress_fd)
    : m_shown(shown),
      m_request(std::move(request)),
      m_file(m_request.path),
      m_animation(picture_side(shown.screen(), m_request.scale, shown.screen().width()),
                  picture_side(shown.screen(), m_request.scale, shown.screen().height())),
      m_progress(progress_fd, m_request.path, m_request.from_ms, earlier(m_request.to_ms, stop_at))
{
    if (!fits_webp(shown.screen(), m_request.scale))
        m_error = "the recording would be " + std::to_string(scaled_side(shown.screen().width(), m_request.scale)) +
                  "x" + std::to_string(scaled_side(shown.screen().height(), m_request.scale)) +
                  " pixels; WebP allows at most " + std::to_string(kMaxWebpSide) + " each way (see --record-scale)";
    else if (!m_file.error().empty())
        m_error = m_file.error();
    else if (!m_animation.error().empty())
        m_error = m_request.path + ": " + m_animation.error();
    if (!m_error.empty()) {
        m_finished = true;
        return;
    }
    m_row.resize(static_cast<size_t>(m_animation.width()));
    const uint32_t now = clock().now_ms();
    m_origin = m_pending_start = std::max(now, m_request.from_ms);
    take_rows(composed(), 0);
}

void RecordingDisplay::present()
{
    const bool changed = has_changes();
    m_shown.present();
    const uint32_t now = clock().now_ms();
    if (changed)
        capture(now);
    m_progress.update(now, frames() + 1);
}

WaitResult RecordingDisplay::wait(std::optional<uint32_t> deadline_ms)
{
    if (!m_error.empty())
        return end_of_run(kStatusRecordFailed, m_error);
    m_progress.update(clock().now_ms(), frames() + 1);
    return m_shown.wait(deadline_ms);
}

bool RecordingDisplay::within_one_frame(uint32_t start_ms) const
{
    return static_cast<uint64_t>(start_ms - m_pending_start) * static_cast<uint64_t>(m_request.max_fps) < 1000;
}

std::optional<int> RecordingDisplay::first_changed_row(const surface::Surface& picture)
{
    const size_t bytes = m_row.size() * sizeof(uint32_t);
    for (int y = 0; y < m_animation.height(); ++y) {
        scale_row(picture, m_request.scale, y, m_row.data());
        if (std::memcmp(m_row.data(), m_animation.row(y), bytes) != 0)
            return y;
    }
    return std::nullopt;
}

void RecordingDisplay::take_rows(const surface::Surface& picture, int from_row)
{
    for (int y = from_row; y < m_animation.height(); ++y)
        scale_row(picture, m_request.scale, y, m_animation.row(y));
}

void RecordingDisplay::capture(uint32_t now_ms)
{
    if (m_finished || (m_request.to_ms && now_ms >= *m_request.to_ms))
        return;
    const uint32_t start = std::max(now_ms, m_request.from_ms);
    const surface::Surface& picture = composed();
    // Before the window the pending picture is what will stand at its start; within a frame's
    // time of the pending one, the newer picture takes its place.
    if (now_ms < m_request.from_ms || within_one_frame(start)) {
        take_rows(picture, 0);
        return;
    }
    const std::optional<int> changed = first_changed_row(picture);
    if (!changed)
        return;   // the same picture again: it only stands longer
    if (!m_animation.add(static_cast<int>(m_pending_start - m_origin))) {
        m_error = m_request.path + ": " + m_animation.error();
        m_finished = true;
        return;
    }
    take_rows(picture, *changed);
    m_pending_start = start;
}

std::string RecordingDisplay::finish(uint32_t end_ms)
{
    if (m_finished) {
        m_progress.abandon();
        return m_error;
    }
    m_finished = true;
    const uint32_t end = m_request.to_ms ? std::min(end_ms, *m_request.to_ms) : end_ms;
    auto failed = [&](std::string message) {
        m_progress.abandon();
        m_error = std::move(message);
        return m_error;
    };
    if (end <= m_origin)
        return failed("nothing recorded in " + m_request.path + ": the run ended at " + std::to_string(end_ms) +
                      " ms, and the recording was to start at " + std::to_string(m_request.from_ms) + " ms");
    // A picture that came at the very end stood for no time at all.
    if (end > m_pending_start && !m_animation.add(static_cast<int>(m_pending_start - m_origin)))
        return failed(m_request.path + ": " + m_animation.error());
    WebpBytes bytes;
    if (!m_animation.finish(static_cast<int>(end - m_origin), bytes))
        return failed(m_request.path + ": " + m_animation.error());
    if (!m_file.commit(bytes.data(), bytes.size()))
        return failed(m_file.error());
    m_progress.done(end - m_origin, frames(), bytes.size());
    return {};
}

}  // namespace display
