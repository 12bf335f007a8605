// The bitmap-font resource: faces with their design metrics and, for each pixel size baked,
// the 256 glyphs of Windows-1252, in a compact binary form of our own. The web build's fonts come
// from it; it is baked from the native renderer, so its pixels are the native ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "font_face.h"

namespace gdi {

struct BakedStrike {
    int em = 0;
    std::array<Glyph, 256> glyphs;
};

struct BakedFace {
    FaceRequest request;
    FaceMetrics metrics;
    std::vector<BakedStrike> strikes;
};

std::vector<uint8_t> encode_baked_fonts(std::span<const BakedFace> faces);
// nullopt when the bytes are not a whole resource of this format.
std::optional<std::vector<BakedFace>> decode_baked_fonts(std::span<const uint8_t> bytes);

// A face of the resource; nullptr when it has none for the request. A size it has not baked
// gives glyphs without pixels or advance.
std::unique_ptr<FontFace> open_baked_face(std::span<const BakedFace> faces, const FaceRequest& request);

}  // namespace gdi
