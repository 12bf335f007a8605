// Faces from the installed fonts: located through fontconfig, rendered by FreeType's monochrome
// hinting.
#include "font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

#include "platform/base/cp1252.h"
#include "state.h"

namespace gdi {

namespace {

// Turns a family and style request into a font file, opens it with FreeType and wraps it in an
// object that hands out metrics and 1-bit glyphs. open_face drives the path: locate picks a file
// and face index, library() starts FreeType on first need, and FreeTypeFace takes ownership of the
// opened FT_Face. A caller has to set the em before asking for glyphs, since they are rendered at
// the size last set. A failed library start or a file that cannot be opened ends in nullptr.
const char* family_name(Family f)
{
    switch (f) {
    case Family::Serif: return "Liberation Serif";
    case Family::Mono: return "Liberation Mono";
    case Family::Sans: break;
    }
    return "Liberation Sans";
}

// Held by GDI's state, which lets it go after the fonts made with it.
FT_Library library()
{
    FontState& fonts = state().fonts;
    // The flag is set before the attempt, so a failed start is not repeated: later calls just
    // return the null pointer.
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
        // fontconfig needs both substitutions, in this order, before FcFontMatch; the match it
        // then gives is the closest font, not necessarily the family asked for.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to the match pattern, so it is copied before FcPatternDestroy
                // frees it.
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
        // Bold adds 1 and italic adds 2, so a bold italic serif takes entry 3 and ends in
        // LiberationSerif-BoldItalic.ttf. Nothing tests that the file exists; FT_New_Face fails in
        // open_face if it does not.
        found.path = std::string("/usr/share/fonts/truetype/liberation/") + stem + "-" +
                     kStyles[(bold ? 1 : 0) + (italic ? 2 : 0)] + ".ttf";
    }
    return found;
}

class FreeTypeFace final : public FontFace {
public:
    explicit FreeTypeFace(FT_Face face) : m_face(face)
    {
        // FreeType's descender is negative below the baseline, hence the sign change. With
        // ascender 1854, descender -434 and height 2355 the gap is 2355 - 2288 = 67.
        m_metrics.upem = face->units_per_EM;
        m_metrics.win_ascent = face->ascender;
        m_metrics.win_descent = -face->descender;
        m_metrics.line_gap = std::max<long>(0, face->height - (face->ascender - face->descender));
        // The OS/2 Windows metrics replace the general ones when present and non-zero; the line
        // gap is worked out again so that it fits the new ascent and descent.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
            m_metrics.line_gap = std::max<long>(0, face->height - (long(os2->usWinAscent) + os2->usWinDescent));
            m_metrics.win_ascent = os2->usWinAscent;
            m_metrics.win_descent = os2->usWinDescent;
        }
        m_metrics.underline_position = face->underline_position;
        m_metrics.underline_thickness = face->underline_thickness;
    }
    ~FreeTypeFace() override { FT_Done_Face(m_face); }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    const FaceMetrics& metrics() const override { return m_metrics; }
    // A width of 0 tells FreeType to use the height for both directions.
    void set_em(int em) override { FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(em)); }

    Glyph glyph(uint8_t ch) const override
    {
        Glyph out;
        // Control characters have no picture of their own: they show the face's missing-glyph box.
        const uint32_t cp = base::unicode_from_cp1252(ch);
        const FT_UInt index = ch < 0x20 ? 0 : FT_Get_Char_Index(m_face, cp);
        if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return out;
        const FT_GlyphSlot g = m_face->glyph;
        // The advance is in 1/64 pixel; adding 32 rounds to nearest, so 600 gives 9 and 608 (9.5
        // pixels) gives 10.
        out.advance = static_cast<int>((g->advance.x + 32) >> 6);
        out.left = g->bitmap_left;
        out.top = g->bitmap_top;
        out.width = static_cast<int>(g->bitmap.width);
        out.height = static_cast<int>(g->bitmap.rows);
        out.mask.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
        for (int y = 0; y < out.height; ++y) {
            // The glyph slot is overwritten by the next load, so the pixels are copied out here.
            // Rows are pitch bytes apart, which can be more than the width needs.
            const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
            for (int x = 0; x < out.width; ++x) {
                // Mono bitmaps pack eight pixels a byte, leftmost in the top bit: x = 10 is byte
                // 1, shifted right by 5. Otherwise each byte is a grey level, cut at half.
                bool on = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                                     : row[x] >= 128;
                out.mask[static_cast<size_t>(y * out.width + x)] = on ? 1 : 0;
            }
        }
        return out;
    }

private:
    FT_Face m_face;
    FaceMetrics m_metrics;
};

}  // namespace

std::unique_ptr<FontFace> open_face(const FaceRequest& request)
{
    const FontFile file = locate(request.family, request.bold, request.italic);
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), file.path.c_str(), file.index, &face) != 0)
        return nullptr;
    return std::make_unique<FreeTypeFace>(face);
}

}  // namespace gdi
