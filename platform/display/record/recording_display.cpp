// The recording's timeline. The encoder's picture is the pending frame: the screen as it stood
// at the frame's start, not yet encoded because its duration is still to come. Pictures
// presented within a frame's time of its start merge into it: the frame keeps the picture of
// its start, and the newest of them starts the next frame when its time comes.
#include "recording_display.h"

#include <algorithm>
#include <cstring>

#include "platform/display/record/frame_scale.h"
#include "platform/display/run_end.h"
#include "platform/display/run_status.h"

namespace display {

namespace {

int scaled_side(int side, RecordScale scale) { return std::max(1, scale.scaled(side)); }

// Why a picture of the screen at this scale cannot be recorded; empty when it can.
std::string size_problem(const surface::Surface& screen, RecordScale scale)
{
    const int w = scaled_side(screen.width(), scale);
    const int h = scaled_side(screen.height(), scale);
    const std::string size = "the recording would be " + std::to_string(w) + "x" + std::to_string(h) + " pixels; ";
    if (w > kMaxWebpSide || h > kMaxWebpSide)
        return size + "WebP allows at most " + std::to_string(kMaxWebpSide) + " each way (see --record-scale)";
    if (static_cast<int64_t>(w) * h > kMaxRecordPixels)
        return size + "at most " + std::to_string(kMaxRecordPixels >> 20) + " megapixels are recorded (see --record-scale)";
    return {};
}

// The earlier of two bounds, either of which may be missing.
std::optional<uint32_t> earlier(std::optional<uint32_t> a, std::optional<uint32_t> b)
{
    return a && b ? std::min(*a, *b) : a ? a : b;
}

}  // namespace

// A picture too large is refused before anything is allocated for it.
base::Result<std::unique_ptr<RecordingDisplay>> RecordingDisplay::start(Display& shown, RecordRequest request,
                                                                        std::optional<uint32_t> stop_at,
                                                                        int progress_fd)
{
    const surface::Surface& screen = shown.screen();
    if (std::string problem = size_problem(screen, request.scale); !problem.empty())
        return base::Error{std::move(problem)};
    base::Result<RecordFile> file = RecordFile::make(request.path);
    if (!file)
        return file.error();
    base::Result<std::unique_ptr<WebpAnimation>> animation =
        WebpAnimation::make(scaled_side(screen.width(), request.scale), scaled_side(screen.height(), request.scale));
    if (!animation)
        return base::Error{request.path + ": " + animation.error().message};
    return std::unique_ptr<RecordingDisplay>(new RecordingDisplay(shown, std::move(request), stop_at, progress_fd,
                                                                  std::move(*file), std::move(*animation)));
}

RecordingDisplay::RecordingDisplay(Display& shown, RecordRequest request, std::optional<uint32_t> stop_at,
                                   int progress_fd, RecordFile file, std::unique_ptr<WebpAnimation> animation)
    : m_shown(shown),
      m_request(std::move(request)),
      m_file(std::move(file)),
      m_animation(std::move(animation)),
      m_progress(progress_fd, m_request.path, m_request.from_ms, earlier(m_request.to_ms, stop_at))
{
    m_row.resize(static_cast<size_t>(m_animation->width()));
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

uint32_t RecordingDisplay::frame_ms() const
{
    return static_cast<uint32_t>((1000 + m_request.max_fps - 1) / m_request.max_fps);
}

bool RecordingDisplay::within_one_frame(uint32_t start_ms) const { return start_ms - m_pending_start < frame_ms(); }

void RecordingDisplay::keep_latest(const surface::Surface& picture)
{
    const size_t w = m_row.size();
    m_latest.resize(w * static_cast<size_t>(m_animation->height()));
    for (int y = 0; y < m_animation->height(); ++y)
        scale_row(picture, m_request.scale, y, m_latest.data() + static_cast<size_t>(y) * w);
    m_has_latest = true;
}

bool RecordingDisplay::settle(uint32_t now_ms)
{
    if (!m_has_latest || now_ms - m_pending_start < frame_ms())
        return true;
    m_has_latest = false;
    const size_t w = m_row.size();
    int changed = m_animation->height();
    for (int y = 0; y < m_animation->height() && changed == m_animation->height(); ++y)
        if (std::memcmp(m_latest.data() + static_cast<size_t>(y) * w, m_animation->row(y), w * sizeof(uint32_t)) != 0)
            changed = y;
    if (changed == m_animation->height())
        return true;   // it came back to the frame's picture: that only stands longer
    if (const base::Result<void> added = m_animation->add(static_cast<int>(m_pending_start - m_origin)); !added) {
        m_error = m_request.path + ": " + added.error().message;
        m_finished = true;
        return false;
    }
    for (int y = changed; y < m_animation->height(); ++y)
        std::memcpy(m_animation->row(y), m_latest.data() + static_cast<size_t>(y) * w, w * sizeof(uint32_t));
    m_pending_start += frame_ms();
    return true;
}

std::optional<int> RecordingDisplay::first_changed_row(const surface::Surface& picture)
{
    const size_t bytes = m_row.size() * sizeof(uint32_t);
    for (int y = 0; y < m_animation->height(); ++y) {
        scale_row(picture, m_request.scale, y, m_row.data());
        if (std::memcmp(m_row.data(), m_animation->row(y), bytes) != 0)
            return y;
    }
    return std::nullopt;
}

void RecordingDisplay::take_rows(const surface::Surface& picture, int from_row)
{
    for (int y = from_row; y < m_animation->height(); ++y)
        scale_row(picture, m_request.scale, y, m_animation->row(y));
}

void RecordingDisplay::capture(uint32_t now_ms)
{
    if (m_finished || (m_request.to_ms && now_ms >= *m_request.to_ms))
        return;
    const uint32_t start = std::max(now_ms, m_request.from_ms);
    const surface::Surface& picture = composed();
    // Before the window the pending picture is what will stand at its start.
    if (now_ms < m_request.from_ms) {
        take_rows(picture, 0);
        return;
    }
    if (!settle(start))
        return;
    // Of pictures presented at the same moment, the last is what stood then.
    if (start == m_pending_start && !m_has_latest) {
        take_rows(picture, 0);
        return;
    }
    if (within_one_frame(start)) {
        keep_latest(picture);
        return;
    }
    const std::optional<int> changed = first_changed_row(picture);
    if (!changed)
        return;   // the same picture again: it only stands longer
    if (const base::Result<void> added = m_animation->add(static_cast<int>(m_pending_start - m_origin)); !added) {
        m_error = m_request.path + ": " + added.error().message;
        m_finished = true;
        return;
    }
    take_rows(picture, *changed);
    m_pending_start = start;
}

base::Result<void> RecordingDisplay::finish(uint32_t end_ms)
{
    auto failed = [&](std::string message) {
        m_progress.abandon();
        m_error = std::move(message);
        return base::Error{m_error};
    };
    if (m_finished) {
        m_progress.abandon();
        if (m_error.empty())
            return {};
        return base::Error{m_error};
    }
    m_finished = true;
    const uint32_t end = m_request.to_ms ? std::min(end_ms, *m_request.to_ms) : end_ms;
    if (end <= m_origin)
        return failed("nothing recorded in " + m_request.path + ": the run ended at " + std::to_string(end_ms) +
                      " ms, and the recording was to start at " + std::to_string(m_request.from_ms) + " ms");
    // The newest merged picture starts a frame only if that frame has some time to stand.
    if (end > m_pending_start && !settle(end - 1))
        return failed(m_error);
    // A picture that came at the very end stood for no time at all.
    if (end > m_pending_start)
        if (const base::Result<void> added = m_animation->add(static_cast<int>(m_pending_start - m_origin)); !added)
            return failed(m_request.path + ": " + added.error().message);
    WebpBytes bytes;
    if (const base::Result<void> made = m_animation->finish(static_cast<int>(end - m_origin), bytes); !made)
        return failed(m_request.path + ": " + made.error().message);
    if (const base::Result<void> written = m_file.commit(bytes.data(), bytes.size()); !written)
        return failed(written.error().message);
    m_progress.done(end - m_origin, frames(), bytes.size());
    return {};
}

}  // namespace display
