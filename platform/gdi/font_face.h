// Where a realised font's pixels come from: a face at one pixel size, with its design metrics
// and 1-bit glyphs. Natively FreeType renders them; the web build reads them from a bitmap-font
// resource baked at build time from the same renderer.
#pragma once

#include <cstdint>
#include <memory>

#include "font.h"

namespace gdi {

// The three families the platform maps every request onto.
enum class Family : uint8_t { Sans, Serif, Mono };

// The face a LOGFONT asks for.
struct FaceRequest {
    Family family = Family::Sans;
    bool bold = false;
    bool italic = false;
};
FaceRequest face_request(const LOGFONT& lf);

// Design metrics in font units, as Windows reads them from the face's tables.
struct FaceMetrics {
    long upem = 2048;
    long win_ascent = 1854;
    long win_descent = 434;
    long line_gap = 67;
    long underline_position = 0;
    long underline_thickness = 0;
};

// The character height (em) in pixels a LOGFONT's height asks of a face with these metrics.
int em_for(const LOGFONT& lf, const FaceMetrics& m);

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const FaceMetrics& metrics() const = 0;
    virtual void set_em(int em) = 0;
    // The glyph of a Windows-1252 code at the size set last.
    virtual Glyph glyph(uint8_t ch) const = 0;
};

// nullptr when there is no such face: the font then has default metrics and no glyphs.
std::unique_ptr<FontFace> open_face(const FaceRequest& request);

}  // namespace gdi
