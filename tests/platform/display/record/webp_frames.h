// Reads an animated WebP back with libwebp's demux API: canvas size, and each frame as the whole
// canvas (XRGB, like a surface) with its start and duration.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <webp/demux.h>

#include "platform/surface/surface.h"

namespace record_test {

struct Frame {
    int start_ms = 0;
    int duration_ms = 0;
    surface::Surface picture;
};

struct Animation {
    int width = 0;
    int height = 0;
    std::vector<Frame> frames;
};

inline std::optional<Animation> read_webp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    const WebPData webp{reinterpret_cast<const uint8_t*>(data.data()), data.size()};

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return std::nullopt;
    options.color_mode = MODE_BGRA;   // little-endian BGRA bytes are 0xAARRGGBB words
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&webp, &options);
    if (!decoder)
        return std::nullopt;
    WebPAnimInfo info;
    Animation a;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        a.width = static_cast<int>(info.canvas_width);
        a.height = static_cast<int>(info.canvas_height);
        int previous_end = 0;
        uint8_t* rgba = nullptr;
        int end = 0;   // the decoder's timestamp is where a frame ends
        while (WebPAnimDecoderGetNext(decoder, &rgba, &end)) {
            Frame f{previous_end, end - previous_end, surface::Surface(a.width, a.height)};
            const auto* words = reinterpret_cast<const uint32_t*>(rgba);
            for (size_t i = 0; i < f.picture.pixels().size(); ++i)
                f.picture.pixels()[i] = words[i] & 0xFFFFFF;
            previous_end = end;
            a.frames.push_back(std::move(f));
        }
    }
    WebPAnimDecoderDelete(decoder);
    return a;
}

}  // namespace record_test
