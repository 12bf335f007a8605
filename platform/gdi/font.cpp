// Realised fonts: which face a request gets, sizes and metrics as Windows reports them, and
// glyphs cached from the face.
#include "font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "font_face.h"
#include "platform/base/ascii.h"
#include "state.h"

namespace gdi {

namespace {

// Metric-compatible faces keep the width of a text, and so the dialog layout, close to what the
// templates were laid out with.
struct FaceAlias {
    const char* name;   // lower case
    Family family;
};
constexpr FaceAlias kAliases[] = {
    {"", Family::Sans},
    {"arial", Family::Sans},
    {"helv", Family::Sans},
    {"helvetica", Family::Sans},
    {"ms sans serif", Family::Sans},
    {"ms shell dlg", Family::Sans},
    {"system", Family::Sans},
    {"times new roman", Family::Serif},
    {"tms rmn", Family::Serif},
    {"times", Family::Serif},
    {"ms serif", Family::Serif},
    {"roman", Family::Serif},
    {"courier new", Family::Mono},
    {"courier", Family::Mono},
    {"fixedsys", Family::Mono},
    {"terminal", Family::Mono},
};

Family family_for(const LOGFONT& lf)
{
    const std::string face = base::ascii_lower(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    for (const FaceAlias& a : kAliases)
        if (face == a.name)
            return a.family;
    // An unknown face: honour what the request says about its look.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
        return Family::Mono;
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        return Family::Serif;
    return Family::Sans;
}

// Rounds to nearest with halves away from zero, for both signs: -5 / 2 gives -3, where integer
// division would give -2. The denominator must not be zero.
int round_div(long num, long den) { return static_cast<int>(std::lround(static_cast<double>(num) / static_cast<double>(den))); }

// The classic weights of the letters and the blank in running text, per thousand: the
// average character width is their weighted mean, as the first TrueType tables defined it.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20,
                                    56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2};
// Together with the 26 letters this makes exactly 1000, the divisor used in create, so a face
// whose characters all advance 8 pixels averages 8.
constexpr int kBlankWeight = 166;

}  // namespace

struct Font::Impl {
    std::unique_ptr<FontFace> face;
};

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

const Glyph& Font::glyph(uint8_t ch) const
{
    std::unique_ptr<Glyph>& slot = m_glyphs[ch];
    if (!slot)
        slot = std::make_unique<Glyph>(m_impl->face ? m_impl->face->glyph(ch) : Glyph{});
    return *slot;
}

// A plain sum of advances without kerning. The cast maps characters above 0x7F to 128..255 instead
// of negative indices.
int Font::text_width(std::string_view text) const
{
    int w = 0;
    for (char c : text)
        w += char_width(static_cast<uint8_t>(c));
    return w;
}

FaceRequest face_request(const LOGFONT& lf) { return {family_for(lf), lf.lfWeight >= 600, lf.lfItalic != 0}; }

int em_for(const LOGFONT& lf, const FaceMetrics& m)
{
    // Negative: the character height (the em); positive: the cell height, leading included;
    // zero: the default, a 16-pixel cell like the system font's.
    if (lf.lfHeight < 0)
        return -lf.lfHeight;
    const int cell = lf.lfHeight > 0 ? lf.lfHeight : 16;
    return std::max(1, round_div(long(cell) * m.upem, m.win_ascent + m.win_descent));
}

std::unique_ptr<Font> Font::create(const LOGFONT& lf)
{
    const FaceRequest request = face_request(lf);
    const Family family = request.family;
    const bool italic = request.italic;
    auto impl = std::make_unique<Font::Impl>();
    impl->face = open_face(request);
    const bool has_face = impl->face != nullptr;
    // Without a face: the sans face's metrics, and no glyphs.
    const FaceMetrics m = has_face ? impl->face->metrics() : FaceMetrics{};
    const long upem = m.upem, win_ascent = m.win_ascent, win_descent = m.win_descent, line_gap = m.line_gap;
    const int em = em_for(lf, m);
    if (has_face)
        impl->face->set_em(em);

    auto font = std::make_unique<Font>(std::move(impl));
    TEXTMETRIC& tm = font->m_metrics;
    // Rounded up, so every glyph of the face fits into the cell.
    tm.tmAscent = static_cast<int16_t>((win_ascent * em + upem - 1) / upem);
    tm.tmDescent = static_cast<int16_t>((win_descent * em + upem - 1) / upem);
    tm.tmHeight = static_cast<int16_t>(tm.tmAscent + tm.tmDescent);
    tm.tmInternalLeading = static_cast<int16_t>(std::max(0, tm.tmHeight - em));
    tm.tmExternalLeading = static_cast<int16_t>(round_div(line_gap * em, upem));
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    // Low bit set means variable pitch; 0x06 marks a scalable TrueType face.
    tm.tmPitchAndFamily = static_cast<BYTE>((family == Family::Mono ? FF_MODERN : family == Family::Serif ? FF_ROMAN : FF_SWISS) |
                                            0x06 | (family == Family::Mono ? 0 : 1));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = kLogPixels;
    tm.tmDigitizedAspectY = kLogPixels;

    int weighted = kBlankWeight * font->char_width(' ');
    for (int i = 0; i < 26; ++i)
        weighted += kLetterWeights[i] * font->char_width(static_cast<uint8_t>('a' + i));
    tm.tmAveCharWidth = static_cast<int16_t>(round_div(weighted, 1000));
    int widest = 0;
    for (int c = 0x20; c <= 0xFF; ++c)
        widest = std::max(widest, font->char_width(static_cast<uint8_t>(c)));
    tm.tmMaxCharWidth = static_cast<int16_t>(widest);

    font->m_face_name.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (font->m_face_name.empty())
        font->m_face_name = "System";
    font->m_underline = lf.lfUnderline != 0;
    font->m_strike_out = lf.lfStrikeOut != 0;
    int ul_pos = -1, ul_thick = 1;
    if (has_face && upem) {
        ul_pos = round_div(m.underline_position * em, upem);
        ul_thick = std::max(1, round_div(m.underline_thickness * em, upem));
    }
    font->m_underline_row = std::min(tm.tmAscent - std::min(ul_pos, -1), tm.tmHeight - 1);
    font->m_underline_thickness = ul_thick;
    font->m_strike_row = tm.tmAscent - std::max(1, em * 3 / 10);
    return font;
}

namespace {

std::string cache_key(const LOGFONT& lf)
{
    std::string key = base::ascii_lower(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    key += '|';
    key += std::to_string(lf.lfHeight) + '|' + std::to_string(lf.lfWeight >= 600) + '|' +
           std::to_string(lf.lfItalic != 0) + '|' + std::to_string(lf.lfUnderline != 0) + '|' +
           std::to_string(lf.lfStrikeOut != 0) + '|' + std::to_string(lf.lfPitchAndFamily);
    return key;
}

}  // namespace

const Font& realize_font(const LOGFONT& request)
{
    std::unique_ptr<Font>& slot = state().fonts.realized[cache_key(request)];
    if (!slot)
        slot = Font::create(request);
    return *slot;
}

LOGFONT system_logfont()
{
    LOGFONT lf{};
    // Positive, so it asks for the cell height; -16 would ask for a 16-pixel em and a taller cell.
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "System");
    return lf;
}

const Font& system_font()
{
    FontState& fonts = state().fonts;
    if (!fonts.system)
        fonts.system = &realize_font(system_logfont());
    return *fonts.system;
}

LOGFONT logfont_for_points(std::string_view face, int points, int16_t weight)
{
    // The negative height makes points measure the em: 8 points are 8 * 96 / 72 = 10.67, so -11.
    LOGFONT lf{};
    // Points to pixels rounded to nearest, as MulDiv(points, LOGPIXELSY, 72) does.
    lf.lfHeight = static_cast<int16_t>(-round_div(long(points) * kLogPixels, 72));
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    // Longer names are cut to leave room for the terminator, which the view itself need not have.
    const size_t n = std::min(face.size(), size_t(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, face.data(), n);
    lf.lfFaceName[n] = '\0';
    return lf;
}

}  // namespace gdi
