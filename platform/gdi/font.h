// Realised fonts: a LOGFONT matched to an installed face at a pixel size, with its metrics and
// crisp 1-bit glyphs for the 256 Windows-1252 characters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/wingdi.h"

namespace gdi {

// Screen resolution the platform reports (LOGPIXELSX/Y); point sizes convert with it.
constexpr int kLogPixels = 96;

struct Glyph {
    int left = 0;       // from the pen position to the first column
    int top = 0;        // rows from the top of the bitmap up to the baseline
    int width = 0;
    int height = 0;
    int advance = 0;    // pixels the pen moves on
    std::vector<uint8_t> mask;   // width * height, 1 where the glyph is inked
};

class Font {
public:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    ~Font();
    static std::unique_ptr<Font> create(const LOGFONT& request);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const TEXTMETRIC& metrics() const { return m_metrics; }
    // The face name a GetTextFace reports: the LOGFONT's own, as Windows keeps it.
    const std::string& face_name() const { return m_face_name; }
    bool underline() const { return m_underline; }
    bool strike_out() const { return m_strike_out; }

    const Glyph& glyph(uint8_t ch) const;   // Windows-1252 code; rendered once, then cached
    // Rows from the top of the cell to the underline (also the mnemonic's) and its thickness.
    int underline_row() const { return m_underline_row; }
    int underline_thickness() const { return m_underline_thickness; }
    int strike_row() const { return m_strike_row; }
    int char_width(uint8_t ch) const { return glyph(ch).advance; }
    int text_width(std::string_view text) const;

private:
    std::unique_ptr<Impl> m_impl;
    TEXTMETRIC m_metrics{};
    std::string m_face_name;
    bool m_underline = false;
    bool m_strike_out = false;
    int m_underline_row = 0;
    int m_underline_thickness = 1;
    int m_strike_row = 0;
    mutable std::array<std::unique_ptr<Glyph>, 256> m_glyphs;
};

// The font a LOGFONT asks for, realised once per distinct request and kept for the run.
// Never fails: an unknown face falls back to the sans face.
const Font& realize_font(const LOGFONT& request);

// The system font (captions, message boxes, controls without WM_SETFONT): a bold sans with a
// 16-pixel cell, as on a Windows 3.1 VGA screen.
LOGFONT system_logfont();
const Font& system_font();

// The LOGFONT of a dialog template's FONT statement: face and point size at kLogPixels.
LOGFONT logfont_for_points(std::string_view face, int points, int16_t weight = FW_NORMAL);

// The font a DC has selected (its stock system font or none: the system font).
const Font& font_of_dc(HDC hdc);

}  // namespace gdi
