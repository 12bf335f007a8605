// The bitmap-font resource the browser build draws its text with: every glyph of every size the
// baker wrote equals what FreeType renders here, and a damaged resource is refused whole.
#include <gtest/gtest.h>

#include "platform/gdi/baked_fonts.h"
#include "platform/user/icons_art.h"

// Checks the linked-in font bytes by decoding them and comparing the faces with natively opened
// ones, glyph by glyph and metric by metric. Further tests look up the icons' fonts, ask for a
// size that was not baked, feed the decoder damaged copies and send a hand-made face through
// encoder and decoder. The tests share nothing but the constant bytes, which each decodes for
// itself, so they can run in any order.
extern const unsigned char tess_baked_fonts[];
extern const unsigned long tess_baked_fonts_size;

namespace {

std::span<const uint8_t> resource() { return {tess_baked_fonts, tess_baked_fonts_size}; }

TEST(BakedFonts, EveryGlyphEqualsTheNativeRendering)
{
    const std::optional<std::vector<gdi::BakedFace>> faces = gdi::decode_baked_fonts(resource());
    ASSERT_TRUE(faces);
    // Counts the strikes compared: a resource that decoded to no faces would pass every check in
    // the loops, and only the total at the end would fail.
    size_t strikes = 0;
    for (const gdi::BakedFace& baked : *faces) {
        const std::unique_ptr<gdi::FontFace> native = gdi::open_face(baked.request);
        ASSERT_TRUE(native);
        EXPECT_EQ(native->metrics().upem, baked.metrics.upem);
        EXPECT_EQ(native->metrics().win_ascent, baked.metrics.win_ascent);
        EXPECT_EQ(native->metrics().win_descent, baked.metrics.win_descent);
        EXPECT_EQ(native->metrics().line_gap, baked.metrics.line_gap);
        EXPECT_EQ(native->metrics().underline_position, baked.metrics.underline_position);
        EXPECT_EQ(native->metrics().underline_thickness, baked.metrics.underline_thickness);
        const std::unique_ptr<gdi::FontFace> from_resource = gdi::open_baked_face(*faces, baked.request);
        for (const gdi::BakedStrike& strike : baked.strikes) {
            // A face renders at the size last set, so both need the same em before their glyphs
            // can be compared.
            native->set_em(strike.em);
            from_resource->set_em(strike.em);
            // An int, because a uint8_t would wrap from 255 to 0 and the loop would never end.
            for (int ch = 0; ch < 256; ++ch) {
                const gdi::Glyph want = native->glyph(static_cast<uint8_t>(ch));
                const gdi::Glyph got = from_resource->glyph(static_cast<uint8_t>(ch));
                SCOPED_TRACE("em " + std::to_string(strike.em) + ", character " + std::to_string(ch));
                EXPECT_EQ(got.left, want.left);
                EXPECT_EQ(got.top, want.top);
                EXPECT_EQ(got.width, want.width);
                EXPECT_EQ(got.height, want.height);
                EXPECT_EQ(got.advance, want.advance);
                EXPECT_EQ(got.mask, want.mask);
            }
            ++strikes;
        }
    }
    // The system font, the dialogs' 8-point face and the icons' three sizes of the bold face.
    EXPECT_EQ(strikes, 5u);
}

TEST(BakedFonts, TheFontsTheIconsAskForAreInIt)
{
    const std::vector<gdi::BakedFace> faces = gdi::decode_baked_fonts(resource()).value();
    for (const user::IconText& t : user::kIconTexts) {
        const LOGFONT lf = user::icon_glyph_font(t.cell);
        const std::unique_ptr<gdi::FontFace> face = gdi::open_baked_face(faces, gdi::face_request(lf));
        ASSERT_TRUE(face);
        // The em is worked out from the baked face's own metrics and has to match a baked strike;
        // otherwise the glyphs come back with empty masks, as the test of an unbaked size shows.
        face->set_em(gdi::em_for(lf, face->metrics()));
        for (const char* p = t.text; *p; ++p)
            EXPECT_FALSE(face->glyph(static_cast<uint8_t>(*p)).mask.empty()) << t.cell << " " << *p;
    }
}

TEST(BakedFonts, ASizeNotBakedHasNoPixels)
{
    const std::vector<gdi::BakedFace> faces = gdi::decode_baked_fonts(resource()).value();
    const std::unique_ptr<gdi::FontFace> face = gdi::open_baked_face(faces, faces.front().request);
    // This test holds only while no strike of the first face has an em of 97; baking that size
    // means choosing another number here.
    face->set_em(97);
    EXPECT_TRUE(face->glyph('A').mask.empty());
    EXPECT_EQ(face->glyph('A').advance, 0);
}

TEST(BakedFonts, DamagedResourcesAreRefused)
{
    // Each case changes its own copy, so a refusal points to one kind of damage: no bytes, a wrong
    // first byte, one byte too many, a bad family, a cut after 5 bytes or a missing last byte.
    const std::vector<uint8_t> good(resource().begin(), resource().end());
    std::vector<uint8_t> bad_magic = good;
    bad_magic[0] = 'X';
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> bad_family = good;
    bad_family[6] = 7;   // after the magic and the face count
    const std::vector<std::vector<uint8_t>> cases = {
        {}, bad_magic, trailing, bad_family,
        std::vector<uint8_t>(good.begin(), good.begin() + 5),
        std::vector<uint8_t>(good.begin(), good.end() - 1),
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(gdi::decode_baked_fonts(cases[i])) << i;
    // The untouched copy must still decode, or a decoder that refused everything would pass the
    // loop above.
    EXPECT_TRUE(gdi::decode_baked_fonts(good));
}

TEST(BakedFonts, EncodingRoundTrips)
{
    gdi::BakedFace face;
    face.request = {gdi::Family::Mono, true, true};
    // Negative here and in the glyph's left offset below, so a decoder that lost the sign would be
    // caught.
    face.metrics.underline_position = -217;
    gdi::BakedStrike& s = face.strikes.emplace_back();
    s.em = 13;
    // Left -2, top 9, width 3, height 2, advance 7; the mask has 3 x 2 = 6 entries, in a pattern
    // that shows if any are lost or reordered.
    s.glyphs['x'] = gdi::Glyph{-2, 9, 3, 2, 7, {1, 0, 1, 0, 1, 1}};
    const std::vector<gdi::BakedFace> back = gdi::decode_baked_fonts(gdi::encode_baked_fonts({&face, 1})).value();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].request.family, gdi::Family::Mono);
    EXPECT_TRUE(back[0].request.bold && back[0].request.italic);
    EXPECT_EQ(back[0].metrics.underline_position, -217);
    const gdi::Glyph& g = back[0].strikes.at(0).glyphs['x'];
    EXPECT_EQ(g.left, -2);
    EXPECT_EQ(g.advance, 7);
    EXPECT_EQ(g.mask, (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
}

}  // namespace
