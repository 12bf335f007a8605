// An animated lossless WebP built frame by frame with libwebp's animation encoder.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <webp/encode.h>
#include <webp/mux.h>

#include "platform/base/error.h"

namespace display {

// The finished file's bytes, owned by libwebp's allocator.
class WebpBytes {
public:
    WebpBytes() { WebPDataInit(&m_data); }
    ~WebpBytes() { WebPDataClear(&m_data); }
    WebpBytes(const WebpBytes&) = delete;
    WebpBytes& operator=(const WebpBytes&) = delete;

    const uint8_t* data() const { return m_data.bytes; }
    size_t size() const { return m_data.size; }
    WebPData* get() { return &m_data; }

private:
    WebPData m_data;
};

class WebpAnimation {
public:
    // The encoder and its picture, or why libwebp cannot make them.
    static base::Result<std::unique_ptr<WebpAnimation>> make(int width, int height);
    ~WebpAnimation();
    WebpAnimation(const WebpAnimation&) = delete;
    WebpAnimation& operator=(const WebpAnimation&) = delete;

    int width() const { return m_picture.width; }
    int height() const { return m_picture.height; }
    // Row y of the picture the next add() encodes, as opaque 0xAARRGGBB.
    uint32_t* row(int y) { return m_picture.argb + static_cast<ptrdiff_t>(y) * m_picture.argb_stride; }

    // The picture as the frame shown from timestamp_ms on (later than the frame before); it
    // stays shown until the next frame's timestamp or end_ms.
    base::Result<void> add(int timestamp_ms);
    // The whole file, the last frame shown until end_ms.
    base::Result<void> finish(int end_ms, WebpBytes& out);

    int frames() const { return m_frames; }
    // Time spent inside the encoder so far.
    std::chrono::nanoseconds encode_time() const { return m_encode_time; }

private:
    WebpAnimation() = default;
    base::Error fail(const char* what) const;

    WebPAnimEncoder* m_encoder = nullptr;
    WebPConfig m_config{};
    WebPPicture m_picture{};
    int m_frames = 0;
    std::chrono::nanoseconds m_encode_time{0};
};

}  // namespace display
