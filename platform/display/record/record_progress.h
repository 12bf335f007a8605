// The one-line progress bar of a long recording on a terminal's stderr: recorded time of the
// total, frames so far, and at the end the size of the file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace display {

class RecordProgress {
public:
    // Shown only when fd is a terminal and the recording spans more than a few seconds (or has
    // no known end); otherwise every call does nothing.
    RecordProgress(int fd, std::string name, uint32_t from_ms, std::optional<uint32_t> until_ms);

    bool shown() const { return m_shown; }
    // Redraws the line, at most ten times a second of real time.
    void update(uint32_t now_ms, int frames);
    // Replaces the line by a summary of the written file.
    void done(uint32_t recorded_ms, int frames, size_t bytes);
    // Ends the line, so a message after it starts on a line of its own.
    void abandon();

private:
    void draw(const std::string& line);

    int m_fd;
    std::string m_name;
    uint32_t m_from;
    std::optional<uint32_t> m_until;
    bool m_shown = false;
    bool m_open = false;
    std::optional<std::chrono::steady_clock::time_point> m_last_draw;
};

}  // namespace display
