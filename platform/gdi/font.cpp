// Realised fonts: face matching through fontconfig, sizes and metrics as Windows reports them,
// and 1-bit glyphs rendered by FreeType's monochrome hinting.
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/base/cp1252.h"
#include "state.h"

namespace gdi {

namespace {

// The three families the platform maps every request onto. Metric-compatible faces keep the
// width of a text, and so the dialog layout, close to what the templates were laid out with.
enum class Family : uint8_t { Sans, Serif, Mono };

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

const char* family_name(Family f)
{
    switch (f) {
    case Family::Serif: return "Liberation Serif";
    case Family::Mono: return "Liberation Mono";
    case Family::Sans: break;
    }
    return "Liberation Sans";
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Family family_for(const LOGFONT& lf)
{
    const std::string face = lower(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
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

FT_Library library()
{
    FontState& fonts = state().fonts;
    if (!fonts.library_tried) {
        fonts.library_tried = true;
        if (FT_Library made = nullptr; FT_Init_FreeType(&made) == 0)
            fonts.library = std::shared_ptr<FT_LibraryRec_>(made, FT_Done_FreeType);
    }
    return fonts.library.get();
}

struct FontFile {
    std::string path;
    int index = 0;
};

// fontconfig first; the Debian paths of the same faces if it finds nothing usable.
FontFile locate(Family family, bool bold, bool italic)
{
    FontFile found;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_name(family)));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                found.path = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                    found.index = index;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (found.path.empty()) {
        static const char* const kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
        const char* stem = family == Family::Serif ? "LiberationSerif"
                           : family == Family::Mono ? "LiberationMono"
                                                    : "LiberationSans";
        found.path = std::string("/usr/share/fonts/truetype/liberation/") + stem + "-" +
                     kStyles[(bold ? 1 : 0) + (italic ? 2 : 0)] + ".ttf";
    }
    return found;
}

int round_div(long num, long den) { return static_cast<int>(std::lround(static_cast<double>(num) / static_cast<double>(den))); }

// The classic weights of the letters and the blank in running text, per thousand: the
// average character width is their weighted mean, as the first TrueType tables defined it.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20,
                                    56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2};
constexpr int kBlankWeight = 166;

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;

const Glyph& Font::glyph(uint8_t ch) const
{
    std::unique_ptr<Glyph>& slot = m_glyphs[ch];
    if (slot)
        return *slot;
    slot = std::make_unique<Glyph>();
    FT_Face face = m_impl->face;
    if (!face)
        return *slot;
    // Control characters have no picture of their own: they show the face's missing-glyph box.
    const uint32_t cp = base::unicode_from_cp1252(ch);
    const FT_UInt index = ch < 0x20 ? 0 : FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return *slot;
    const FT_GlyphSlot g = face->glyph;
    Glyph& out = *slot;
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.mask.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            bool on = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                                 : row[x] >= 128;
            out.mask[static_cast<size_t>(y * out.width + x)] = on ? 1 : 0;
        }
    }
    return out;
}

int Font::text_width(std::string_view text) const
{
    int w = 0;
    for (char c : text)
        w += char_width(static_cast<uint8_t>(c));
    return w;
}

std::unique_ptr<Font> Font::create(const LOGFONT& lf)
{
    const Family family = family_for(lf);
    const bool bold = lf.lfWeight >= 600;
    const bool italic = lf.lfItalic != 0;
    const FontFile file = locate(family, bold, italic);

    auto impl = std::make_unique<Font::Impl>();
    if (library())
        FT_New_Face(library(), file.path.c_str(), file.index, &impl->face);
    FT_Face face = impl->face;

    long upem = 2048, win_ascent = 1854, win_descent = 434, line_gap = 67;
    if (face) {
        upem = face->units_per_EM;
        win_ascent = face->ascender;
        win_descent = -face->descender;
        line_gap = std::max<long>(0, face->height - (face->ascender - face->descender));
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
            line_gap = std::max<long>(0, face->height - (long(os2->usWinAscent) + os2->usWinDescent));
            win_ascent = os2->usWinAscent;
            win_descent = os2->usWinDescent;
        }
    }
    // Negative: the character height (the em); positive: the cell height, leading included;
    // zero: the default, a 16-pixel cell like the system font's.
    int em;
    if (lf.lfHeight < 0)
        em = -lf.lfHeight;
    else {
        const int cell = lf.lfHeight > 0 ? lf.lfHeight : 16;
        em = std::max(1, round_div(long(cell) * upem, win_ascent + win_descent));
    }
    if (face)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));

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
    if (face && face->units_per_EM) {
        ul_pos = round_div(long(face->underline_position) * em, upem);
        ul_thick = std::max(1, round_div(long(face->underline_thickness) * em, upem));
    }
    font->m_underline_row = std::min(tm.tmAscent - std::min(ul_pos, -1), tm.tmHeight - 1);
    font->m_underline_thickness = ul_thick;
    font->m_strike_row = tm.tmAscent - std::max(1, em * 3 / 10);
    return font;
}

namespace {

std::string cache_key(const LOGFONT& lf)
{
    std::string key = lower(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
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
    LOGFONT lf{};
    // Points to pixels rounded to nearest, as MulDiv(points, LOGPIXELSY, 72) does.
    lf.lfHeight = static_cast<int16_t>(-round_div(long(points) * kLogPixels, 72));
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    const size_t n = std::min(face.size(), size_t(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, face.data(), n);
    lf.lfFaceName[n] = '\0';
    return lf;
}

}  // namespace gdi
