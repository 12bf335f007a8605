// What a recording is asked to be: the file, the window of time, the scale and the frame-rate
// cap (the launcher reads them from its options).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace display {

// A whole number up to 8 replicates pixels (2: each becomes 2x2); 1/N up to 1/8 averages
// N x N boxes. One of the two is always 1.
struct RecordScale {
    int up = 1;
    int down = 1;

    int scaled(int size) const { return down > 1 ? (size + down - 1) / down : size * up; }
};

struct RecordRequest {
    std::string path;                    // ends in .webp
    uint32_t from_ms = 0;                // the run's clock, where the recording starts
    std::optional<uint32_t> to_ms;       // where it stops; none: the end of the run
    RecordScale scale;
    int max_fps = 50;                    // frames closer than 1/max_fps s are merged
};

// The largest side a WebP picture may have.
constexpr int kMaxWebpSide = 16383;
// The largest picture recorded (64 Mi pixels, 8192x8192): the encoder holds a frame in several
// copies of 4 bytes a pixel, so a larger one takes gigabytes.
constexpr int64_t kMaxRecordPixels = int64_t{1} << 26;
// Past 50 frames a second, browsers stretch the short frames to 100 ms: the animation would crawl.
constexpr int kMaxRecordFps = 50;

}  // namespace display
