// Text through a DC: TextOut, ExtTextOut, metrics, extents, face, DrawText.
#include <gtest/gtest.h>

#include "gdi_fixture.h"
#include "platform/gdi/font.h"
#include "platform/kernel/api_call.h"

using gdi_test::Canvas;
using gdi_test::kBlack;
using gdi_test::kWhite;
using gdi_test::rect;

namespace {

// Draws and measures text through a DC on a small in-memory Canvas, then checks the returned
// values or reads the pixels back. Tests that need a known font select the one made by arial8 and
// put the old object back before deleting it, because a font must not be deleted while a DC still
// holds it. Expected widths come from gdi::realize_font for 8 point Arial, whose height is also
// -11, so the API is checked against the font engine instead of fixed numbers.
HFONT arial8() { return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"); }

}  // namespace

TEST(TextApi, MetricsExtentAndFaceFollowTheSelectedFont)
{
    Canvas c(64, 32);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 16);   // a fresh DC has the system font
    char face[32] = "garbage";
    // The result leaves out the terminator, so "System" gives 6; the garbage in the buffer shows
    // that the call really wrote to it.
    EXPECT_EQ(GetTextFace(c.dc(), sizeof face, face), 6);
    EXPECT_STREQ(face, "System");

    const HFONT font = arial8();
    const HGDIOBJ old = SelectObject(c.dc(), font);
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    // A count of -1 means the string runs to its terminator. The result packs the width into the
    // low word and the height into the high word.
    const DWORD ext = GetTextExtent(c.dc(), "Kreise", -1);
    EXPECT_EQ(LOWORD(ext), gdi::realize_font(gdi::logfont_for_points("Arial", 8)).text_width("Kreise"));
    EXPECT_EQ(HIWORD(ext), tm.tmHeight);
    // An explicit count wins over the terminator: 2 measures just "Kr" of the longer string.
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc(), "Kreise", 2)), LOWORD(GetTextExtent(c.dc(), "Kr", -1)));
    EXPECT_EQ(GetTextFace(c.dc(), 3, face), 2);   // truncated to the buffer
    EXPECT_STREQ(face, "Ar");
    SelectObject(c.dc(), old);
    DeleteObject(font);

    EXPECT_FALSE(GetTextMetrics(0, &tm));
    EXPECT_EQ(GetTextExtent(0, "x", 1), 0u);
}

TEST(TextApi, AnInjectedFailureIsReportedAndDrawsNothing)
{
    Canvas c(64, 24);
    // The lambda returns true when the call gave its failure value, so the same one serves for the
    // armed call and for the normal call after it.
    struct Case { const char* name; bool (*failed)(HDC dc); };
    const Case cases[] = {
        {"TextOut", [](HDC dc) { return !TextOut(dc, 0, 0, "Hi", 2); }},
        {"ExtTextOut", [](HDC dc) { return !ExtTextOut(dc, 0, 0, 0, nullptr, "Hi", 2, nullptr); }},
        {"GetTextExtent", [](HDC dc) { return GetTextExtent(dc, "Hi", 2) == 0; }},
        {"GetTextMetrics", [](HDC dc) { TEXTMETRIC tm{}; return !GetTextMetrics(dc, &tm); }},
        {"GetTextFace", [](HDC dc) { char face[16] = "garbage"; return GetTextFace(dc, sizeof face, face) == 0; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The unarmed second call of the TextOut cases does paint, so each case needs a white
        // canvas again before its pixels are counted.
        c.clear(kWhite);
        // calls() is the number of calls counted so far, so adding one makes the very next call
        // the one that fails.
        kernel::faults::arm(k.name, kernel::faults::calls(k.name) + 1);
        EXPECT_TRUE(k.failed(c.dc()));
        EXPECT_EQ(c.count(kWhite), 64 * 24);
        EXPECT_FALSE(k.failed(c.dc()));   // only the armed call fails
        kernel::faults::clear();
    }
}

TEST(TextApi, TextOutPaintsTheCellBackgroundOnlyWhenOpaque)
{
    // The canvas is green so that untouched pixels differ from both the blue text and the white
    // cell background.
    Canvas c(80, 24, 0x00FF00);
    // A COLORREF keeps red in its low byte, so this blue is 0xFF0000 here but 0x0000FF when read
    // back as a pixel.
    SetTextColor(c.dc(), RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(c.dc(), 2, 3, "H\xE4", 2));
    const gdi::Rect ink = c.extent_not(0x00FF00);
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 3);
    EXPECT_EQ(ink.bottom, 3 + 16);
    EXPECT_GT(c.count(0x0000FF), 10);   // the text, as XRGB
    EXPECT_GT(c.count(kWhite), 10);     // the cell in the background colour

    c.clear(0x00FF00);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 2, 3, "H\xE4", 2);
    EXPECT_EQ(c.count(kWhite), 0);
    EXPECT_GT(c.count(0x0000FF), 10);
}

TEST(TextApi, ALineOfTextReportsTightDamage)
{
    // A pixel drawn far away, then a long line of glyphs: the damage must cover every changed
    // pixel without growing into one box over both (which the display would then present).
    Canvas c(400, 100);
    // Transparent mode leaves the cell unpainted, so the changed pixels are the glyph ink and the
    // single far pixel.
    SetBkMode(c.dc(), TRANSPARENT);
    SetPixel(c.dc(), 399, 99, RGB(0, 0, 0));
    ASSERT_TRUE(TextOut(c.dc(), 0, 0, "Korvane Tessaring: Kreise und Spiegel", -1));
    const std::vector<gdi::Rect> changes = c.surface().take_changes();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            bool covered = false;
            for (const gdi::Rect& r : changes)
                covered |= r.contains(x, y);
            if (c.at(x, y) != kWhite) {
                ASSERT_TRUE(covered) << x << "," << y;
            }
            // This point lies below the text line but inside the box that would span both the text
            // and the pixel at (399, 99), so a merged rectangle would cover it.
            if (x == 300 && y == 60) {
                EXPECT_FALSE(covered);   // never drawn
            }
        }
}

TEST(TextApi, ExtTextOutOpaqueAndClipped)
{
    Canvas c(80, 24, kBlack);
    const RECT r = rect(10, 2, 20, 20);
    // The text starts at x 0, left of the box, and its 16 pixel cell ends above the box's bottom.
    // Only the opaque fill can reach the full box, and only clipping can keep the cells inside it.
    ASSERT_TRUE(ExtTextOut(c.dc(), 0, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWW", 8, nullptr));
    const gdi::Rect changed = c.extent_not(kBlack);
    EXPECT_EQ(changed, (gdi::Rect{10, 2, 20, 20}));   // nothing outside the box
    EXPECT_GT(c.count(kWhite), 50);
    EXPECT_FALSE(ExtTextOut(c.dc(), 0, 0, 0x100, nullptr, "x", 1, nullptr));
}

TEST(TextApi, DrawTextCalcRectWrapsAndCentres)
{
    Canvas c(120, 80);
    const HFONT font = arial8();
    const HGDIOBJ old = SelectObject(c.dc(), font);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);

    RECT r = rect(0, 0, 60, 0);
    const int h = DrawText(c.dc(), "Eine Taste beendet den Schoner", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, r.bottom);
    EXPECT_GE(h, 3 * tm.tmHeight);
    EXPECT_LE(r.right, 60);
    EXPECT_EQ(c.count(kBlack), 0);   // measuring draws nothing

    // An empty rectangle at (5, 5) keeps its corner and grows to the text; the '&' adds no width.
    RECT one = rect(5, 5, 5, 5);
    DrawText(c.dc(), "&OK", -1, &one, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(one.right - one.left, LOWORD(GetTextExtent(c.dc(), "OK", 2)));
    EXPECT_EQ(one.bottom - one.top, tm.tmHeight);

    // Centred in a box: the ink sits symmetrically within a pixel; the mnemonic line is under 'O'.
    RECT box = rect(0, 0, 120, 40);
    SetBkMode(c.dc(), TRANSPARENT);
    DrawText(c.dc(), "&OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const gdi::Rect ink = c.extent_not(kWhite);
    EXPECT_NEAR(ink.left, 120 - ink.right, 3);
    // Half of the spare height goes above the cell; with a cell 13 high, (40 - 13) / 2 gives row
    // 13. The underline row is counted from the cell's top.
    const int top = (40 - tm.tmHeight) / 2;
    const int ul = top + gdi::realize_font(gdi::logfont_for_points("Arial", 8)).underline_row();
    const int w = LOWORD(GetTextExtent(c.dc(), "OK", 2));
    const int o = LOWORD(GetTextExtent(c.dc(), "O", 1));
    const int x0 = (120 - w) / 2;
    for (int x = x0; x < x0 + o; ++x)
        EXPECT_EQ(c.at(x, ul), kBlack) << x;
    // Just past the advance of 'O' the underline row must be blank, which shows that 'K' is not
    // underlined too.
    EXPECT_EQ(c.at(x0 + o + 1, ul), kWhite);

    // Clipped to the box unless DT_NOCLIP.
    c.clear(kWhite);
    RECT small = rect(0, 0, 8, 8);
    DrawText(c.dc(), "WWWW", -1, &small, DT_LEFT);
    EXPECT_TRUE((gdi::Rect{0, 0, 8, 8}).contains(c.extent_not(kWhite)));
    // This draws over the clipped text without clearing; the ink beyond x 8 can only come from
    // this call.
    DrawText(c.dc(), "WWWW", -1, &small, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(c.extent_not(kWhite).right, 8);

    SelectObject(c.dc(), old);
    DeleteObject(font);
}
