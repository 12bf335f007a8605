// Draws the progress line with a carriage return and an erase-to-end, so it stays one line.
#include "record_progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace display {

namespace {

// Shorter recordings are over before a bar would tell anyone anything.
constexpr uint32_t kFewSecondsMs = 5000;
constexpr int kBarWidth = 24;
// Measured on the steady clock, so a run whose own clock goes faster or slower than real time
// redraws no more often.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

std::string seconds(uint32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

std::string size_text(size_t bytes)
{
    char text[32];
    // Units change at ten of the next one, so at least two digits show: 10239 stays in bytes and
    // 10240 becomes 10 KB. Kilobytes round to the nearest, 20000 bytes giving 20.
    if (bytes < 10 * 1024)
        std::snprintf(text, sizeof text, "%zu bytes", bytes);
    else if (bytes < 10 * 1024 * 1024)
        std::snprintf(text, sizeof text, "%zu KB", (bytes + 512) / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    return text;
}

}  // namespace

RecordProgress::RecordProgress(int fd, std::string name, uint32_t from_ms, std::optional<uint32_t> until_ms)
    : m_fd(fd), m_name(std::move(name)), m_from(from_ms), m_until(until_ms)
{
    // With a known end, a shown bar spans over 5000 ms, so update never divides by a zero total.
    m_shown = isatty(fd) && (!until_ms || *until_ms - from_ms > kFewSecondsMs);
}

void RecordProgress::draw(const std::string& line)
{
    // The erase follows the text, so a shorter line leaves no remains of a longer one.
    const std::string text = "\r" + line + "\033[K";
    if (write(m_fd, text.data(), text.size()) < 0)
        m_shown = false;   // a terminal that went away gets no more lines
    m_open = true;
}

void RecordProgress::update(uint32_t now_ms, int frames)
{
    if (!m_shown)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_last_draw && now - *m_last_draw < kRedrawEvery)
        return;
    m_last_draw = now;
    // The subtraction is unsigned; before the recording starts it would wrap to a huge time, so it
    // stays at 0.
    const uint32_t done = now_ms > m_from ? now_ms - m_from : 0;
    std::string line = "recording " + m_name + "  ";
    if (m_until) {
        const uint32_t total = *m_until - m_from;
        const uint32_t shown = std::min(done, total);
        // Widened to 64 bits because milliseconds times 24 pass 32 bits after about two days. As
        // shown is capped at total, the bar never exceeds its width: 6 s of 12 s fills 12 of 24.
        const int filled = static_cast<int>(static_cast<uint64_t>(shown) * kBarWidth / total);
        line += "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kBarWidth - filled), '-') +
                "]  " + seconds(shown) + " / " + seconds(total);
    } else {
        line += seconds(done);
    }
    line += "  " + std::to_string(frames) + (frames == 1 ? " frame" : " frames");
    draw(line);
}

void RecordProgress::done(uint32_t recorded_ms, int frames, size_t bytes)
{
    if (!m_shown)
        return;
    // Drawn directly, past the redraw limit, so the summary cannot be dropped.
    draw("recorded " + m_name + ": " + seconds(recorded_ms) + ", " + std::to_string(frames) +
         (frames == 1 ? " frame, " : " frames, ") + size_text(bytes));
    abandon();
}

void RecordProgress::abandon()
{
    if (m_open && write(m_fd, "\n", 1) < 0)
        m_shown = false;
    // Cleared so that a second call writes no further newline.
    m_open = false;
}

}  // namespace display
