// Realised fonts: face mapping, metrics and glyphs.
#include <gtest/gtest.h>

#include "platform/base/cp1252.h"

#include <cstring>

#include "platform/gdi/font.h"
#include "platform/gdi/text_render.h"

namespace {

// The height goes into lfHeight with its sign: positive asks for a cell height, negative for an em
// height. The name must fit lfFaceName with its terminator, so at most 31 characters.
LOGFONT face(const char* name, int16_t height, int16_t weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strcpy(lf.lfFaceName, name);
    return lf;
}

// Counts exact matches only, so a blended edge pixel counts neither as ink nor as background.
int inked(const gdi::Surface& s, uint32_t colour)
{
    int n = 0;
    for (uint32_t p : s.pixels())
        n += p == colour;
    return n;
}

}  // namespace

TEST(TextFont, DialogFontHasSaneDeterministicMetrics)
{
    const LOGFONT lf = gdi::logfont_for_points("Arial", 8);
    // 8 * 96 / 72 is 10.67, rounded to 11 and negated to ask for the em.
    EXPECT_EQ(lf.lfHeight, -11);   // 8 pt at 96 dpi
    const TEXTMETRIC& tm = gdi::realize_font(lf).metrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);   // a negative height is the em
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 14);
    EXPECT_GE(tm.tmAveCharWidth, 4);
    EXPECT_LE(tm.tmAveCharWidth, 6);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // The low bit reads backwards in GDI: set means variable pitch, clear means fixed.
    EXPECT_EQ(tm.tmPitchAndFamily & 0x01, 1);   // variable pitch

    // The same request is the same font; so is the same face under another alias.
    EXPECT_EQ(&gdi::realize_font(lf), &gdi::realize_font(gdi::logfont_for_points("Arial", 8)));
    // The alias is held to equal height and average width only, not to the same font object.
    const TEXTMETRIC& helv = gdi::realize_font(gdi::logfont_for_points("Helv", 8)).metrics();
    EXPECT_EQ(helv.tmHeight, tm.tmHeight);
    EXPECT_EQ(helv.tmAveCharWidth, tm.tmAveCharWidth);
}

TEST(TextFont, PositiveHeightIsTheCellAndBoldIsWider)
{
    const struct Case { int16_t height; } cases[] = {{10}, {13}, {16}, {24}, {40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const TEXTMETRIC& tm = gdi::realize_font(face("Arial", c.height)).metrics();
        // One pixel of slack: a request for 13 passes with 12, 13 or 14.
        EXPECT_NEAR(tm.tmHeight, c.height, 1);
    }
    const TEXTMETRIC& sys = gdi::system_font().metrics();
    EXPECT_EQ(sys.tmHeight, 16);
    EXPECT_EQ(sys.tmWeight, FW_BOLD);
    // Asked for at the system font's own height, so that weight rather than size accounts for the
    // wider text.
    const gdi::Font& regular = gdi::realize_font(face("Arial", 16));
    EXPECT_GT(gdi::system_font().text_width("Korvane Tessaring"), regular.text_width("Korvane Tessaring"));
}

TEST(TextFont, UnknownFaceFallsBackAndKeepsItsName)
{
    // f is still used while Arial is realised below, so realising another font must leave earlier
    // references valid.
    const gdi::Font& f = gdi::realize_font(face("No Such Face", -11));
    EXPECT_EQ(f.face_name(), "No Such Face");
    EXPECT_GT(f.text_width("abc"), 0);
    EXPECT_EQ(f.metrics().tmHeight, gdi::realize_font(face("Arial", -11)).metrics().tmHeight);
}

TEST(TextFont, Cp1252MapsToUnicode)
{
    // 0xC4 and 0xDF keep their value as in Latin-1; 0x80, 0x84 and 0x93 lie in the range where
    // cp1252 differs, and 0x81 has no character, so it gives U+FFFD.
    const struct Case { uint8_t ch; uint32_t cp; } cases[] = {
        {'A', 'A'}, {0xC4, 0xC4}, {0xDF, 0xDF}, {0x80, 0x20AC}, {0x84, 0x201E}, {0x93, 0x201C}, {0x81, 0xFFFD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::unicode_from_cp1252(c.ch), c.cp) << int(c.ch);
}

TEST(TextFont, UmlautsRenderCrispPixelsWithinTheCell)
{
    const gdi::Font& f = gdi::realize_font(gdi::logfont_for_points("Arial", 8));
    const int h = f.metrics().tmHeight;
    for (uint8_t ch : {uint8_t('A'), uint8_t(0xC4), uint8_t(0xF6), uint8_t(0xDF)}) {
        SCOPED_TRACE(int(ch));
        gdi::Surface s(20, h, 0xFFFFFF);
        const char text[2] = {static_cast<char>(ch), 0};
        // The result is the advance alone, without the starting x of 2.
        const int w = gdi::draw_text_run({&s, nullptr}, 2, 0, f, text, 0x000000);
        EXPECT_EQ(w, f.char_width(ch));
        const int black = inked(s, 0x000000);
        EXPECT_GT(black, 5);
        EXPECT_EQ(black + inked(s, 0xFFFFFF), 20 * h);   // 1-bit: nothing in between
    }
    // The umlaut dots are ink above the plain letter's.
    gdi::Surface a(20, h, 0xFFFFFF), ae(20, h, 0xFFFFFF);
    gdi::draw_text_run({&a, nullptr}, 2, 0, f, "A", 0);
    gdi::draw_text_run({&ae, nullptr}, 2, 0, f, "\xC4", 0);
    EXPECT_GT(inked(ae, 0), inked(a, 0));
}

TEST(TextFont, RunIsClippedToTheRegion)
{
    const gdi::Font& f = gdi::system_font();
    gdi::Surface s(100, 20, 0xFFFFFF);
    const gdi::Region clip(gdi::Rect{0, 0, 30, 20});
    // The clip's right edge is exclusive, so x = 29 is the last column that may change. Eight Ws
    // of 4 pixels or more reach past it.
    gdi::draw_text_run({&s, &clip}, 0, 0, f, "WWWWWWWW", 0x0000FF);
    for (int y = 0; y < 20; ++y)
        for (int x = 30; x < 100; ++x)
            ASSERT_EQ(s.pixel(x, y), 0xFFFFFFu) << x << "," << y;
    // Without this, a run that drew nothing would pass the loop above.
    EXPECT_GT(inked(s, 0x0000FF), 20);
}
