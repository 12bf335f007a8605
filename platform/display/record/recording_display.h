// A display that records what another shows: it passes everything through and, at each present
// that changed something, takes the picture (the screen, with desktop windows laid over it where
// the display has them) with the run's clock into an animated WebP.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/display/display.h"
#include "platform/display/record/record_file.h"
#include "platform/display/record/record_progress.h"
#include "platform/display/record/record_request.h"
#include "platform/display/record/webp_animation.h"

namespace display {

class RecordingDisplay final : public Display {
public:
    // Starts recording the screen as it is now. stop_at, the run's bound, only sizes the
    // progress bar. On failure (an unwritable place, a picture too large for WebP) the error
    // says why, before the run begins.
    static base::Result<std::unique_ptr<RecordingDisplay>> start(Display& shown, RecordRequest request,
                                                                 std::optional<uint32_t> stop_at, int progress_fd = 2);

    surface::Surface& screen() override { return m_shown.screen(); }
    DesktopWindows* windows() override { return m_shown.windows(); }
    bool has_changes() override { return m_shown.has_changes(); }
    const surface::Surface& composed() override { return m_shown.composed(); }
    const surface::Surface& desktop() override { return m_shown.desktop(); }
    void present() override;
    // A recording that failed ends the run, as a display does at its bound.
    WaitResult wait(std::optional<uint32_t> deadline_ms) override;
    base::Clock& clock() override { return m_shown.clock(); }
    void warp_cursor(int x, int y) override { m_shown.warp_cursor(x, y); }
    void set_cursor_visible(bool visible) override { m_shown.set_cursor_visible(visible); }
    std::optional<surface::Point> cursor_position() const override { return m_shown.cursor_position(); }

    // The run ended at end_ms: the last picture stands until then (or the window's end), and
    // the file is written.
    base::Result<void> finish(uint32_t end_ms);

    int frames() const { return m_animation->frames(); }
    std::chrono::nanoseconds encode_time() const { return m_animation->encode_time(); }

private:
    RecordingDisplay(Display& shown, RecordRequest request, std::optional<uint32_t> stop_at, int progress_fd,
                     RecordFile file, std::unique_ptr<WebpAnimation> animation);

    void capture(uint32_t now_ms);
    // The first row of the scaled picture that differs from the pending one; none: equal.
    std::optional<int> first_changed_row(const surface::Surface& picture);
    void take_rows(const surface::Surface& picture, int from_row);
    uint32_t frame_ms() const;   // the shortest a frame stands: 1/max_fps s, rounded up
    bool within_one_frame(uint32_t start_ms) const;
    void keep_latest(const surface::Surface& picture);
    // Where the pending frame's time is over at now_ms, the newest picture merged into it starts
    // the next frame. False when the encoder failed (the recording is then over).
    bool settle(uint32_t now_ms);

    Display& m_shown;
    RecordRequest m_request;
    RecordFile m_file;
    std::unique_ptr<WebpAnimation> m_animation;
    RecordProgress m_progress;
    std::vector<uint32_t> m_row;     // one scaled row, to compare without a second picture
    uint32_t m_origin = 0;           // where the animation's clock starts on the run's
    uint32_t m_pending_start = 0;    // the run's time from which the pending picture shows
    std::vector<uint32_t> m_latest;  // the newest picture within the pending frame's time, scaled
    bool m_has_latest = false;
    bool m_finished = false;
    std::string m_error;   // why the recording failed during the run
};

}  // namespace display
