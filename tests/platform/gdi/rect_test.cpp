// Rectangle, FillRect, FrameRect and InvertRect against the documented pixel rules.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {
// RGB() keeps red in the low byte, while surface pixels keep it in the high byte, so pixels are
// compared with this value and not with the macro's.
constexpr uint32_t kRed = 0xFF0000;   // XRGB of RGB(255, 0, 0)

// Which pixels of a 16x16 canvas are c, as the rectangle of them, and whether they fill it.
void expect_block(const Canvas& c, uint32_t colour, gdi::Rect want)
{
    // Two checks together prove an exact match: no pixel of the colour lies outside want, and
    // their number equals its area, so none inside can be missing.
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (c.at(x, y) == colour) {
                ++n;
                EXPECT_TRUE(want.contains(x, y)) << x << "," << y << "\n" << c.picture(colour);
            }
    EXPECT_EQ(n, want.width() * want.height()) << c.picture(colour);
}
}  // namespace

TEST(GdiRect, RectangleOutlineAndFillLeaveOutRightAndBottom)
{
    Canvas c(16, 16);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), red);
    ASSERT_TRUE(Rectangle(c.dc(), 2, 3, 10, 12));
    // The outline takes columns 2 and 9 and rows 3 and 11, leaving columns 3 to 8 and rows 4 to 10
    // for the brush.
    expect_block(c, kRed, {3, 4, 9, 11});
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{2, 3, 10, 12}));
    // The rows count 8 pixels each; the sides count 7, because their corners already belong to the
    // rows.
    EXPECT_EQ(c.count(kBlack), 2 * 8 + 2 * 7);   // the border of 8x9 pixels

    c.clear(kWhite);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 2, 3, 10, 12);
    // With no pen the fill reaches the left and top edges but stops one pixel short at the right
    // and bottom: 7x8 pixels where the outlined box took 8x9.
    expect_block(c, kRed, {2, 3, 9, 11});

    SelectObject(c.dc(), old);
    DeleteObject(red);
}

// A pen the colour of the brush (the intros' black bands) makes one block of the box, each
// pixel touched once by the raster op.
TEST(GdiRect, PenAndBrushOfOneColourPaintTheBoxOnce)
{
    struct Case { int rop2; uint32_t inside; };
    // On the blue canvas R2_NOT gives 0xFFFF00 and XOR with red gives 0xFF00FF. If the fill ran
    // under the border as well, those pixels would be changed twice, end up blue again and be
    // missing from the block.
    const Case cases[] = {{R2_COPYPEN, kRed}, {R2_NOT, 0xFFFF00}, {R2_XORPEN, kRed ^ 0x0000FF}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rop2);
        Canvas c(16, 16, 0x0000FF);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ old_pen = SelectObject(c.dc(), pen);
        HGDIOBJ old_brush = SelectObject(c.dc(), brush);
        SetROP2(c.dc(), k.rop2);
        Rectangle(c.dc(), 2, 3, 10, 12);
        expect_block(c, k.inside, {2, 3, 10, 12});
        SelectObject(c.dc(), old_brush);
        SelectObject(c.dc(), old_pen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
}

TEST(GdiRect, FillRectCoversTheWholeRectangle)
{
    Canvas c(16, 16);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r = rect(2, 3, 10, 12);
    EXPECT_EQ(FillRect(c.dc(), &r, red), 1);
    expect_block(c, kRed, {2, 3, 10, 12});
    // The DC's own brush and raster op play no part.
    c.clear(kWhite);
    // Under this raster op red on white would come out as 0x00FFFF, so a red block shows that
    // FillRect simply copies.
    SetROP2(c.dc(), R2_XORPEN);
    FillRect(c.dc(), &r, red);
    expect_block(c, kRed, {2, 3, 10, 12});
    DeleteObject(red);
}

TEST(GdiRect, ZeroWidthOrHeightDrawsNothing)
{
    Canvas c(16, 16);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc(), black);
    struct Case { int l, t, r, b; };
    const Case cases[] = {{5, 5, 5, 10}, {5, 5, 10, 5}, {5, 5, 5, 5}};
    // The cases share one canvas and it is never cleared, so a stray pixel from one case would
    // also fail those after it.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.l) + "," + std::to_string(k.t) + "," + std::to_string(k.r) + "," +
                     std::to_string(k.b));
        RECT r = rect(k.l, k.t, k.r, k.b);
        Rectangle(c.dc(), k.l, k.t, k.r, k.b);
        Ellipse(c.dc(), k.l, k.t, k.r, k.b);
        FillRect(c.dc(), &r, black);
        InvertRect(c.dc(), &r);
        FrameRect(c.dc(), &r, black);
        EXPECT_EQ(c.count(kWhite), 256);
    }
    // The canvas discards its initial changes when it is built, so an empty list means none of
    // these calls marked anything, not even an empty rectangle.
    EXPECT_TRUE(c.surface().take_changes().empty());
}

// A 1x1 box with a 1-pixel pen has no pixel for the border to leave to the inside: nothing at
// all is drawn, with a hollow or a solid brush; every box larger on either side is drawn whole.
TEST(GdiRect, OneByOneBoxWithAThinPenDrawsNothing)
{
    struct Case { int w, h; const char* picture; };
    const Case cases[] = {
        {1, 1, "....\n....\n....\n"},
        {2, 1, "....\n.##.\n....\n"},
        {1, 2, "....\n.#..\n.#..\n"},
        {2, 2, "....\n.##.\n.##.\n"},
    };
    for (int brush : {HOLLOW_BRUSH, WHITE_BRUSH, BLACK_BRUSH}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " brush " + std::to_string(brush));
            Canvas c(4, 3, 0x808080);
            SelectObject(c.dc(), GetStockObject(brush));
            EXPECT_TRUE(Rectangle(c.dc(), 1, 1, 1 + k.w, 1 + k.h));
            EXPECT_EQ(c.picture(kBlack), k.picture);
        }
    }
}

TEST(GdiRect, InvertRectTwiceRestoresAndReversedShiftsByOne)
{
    Canvas c(40, 30);
    RECT r = rect(10, 10, 30, 20);
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{10, 10, 30, 20}));
    // 20 * 10 pixels are inverted, and the second call has to bring all 40 * 30 back to white.
    EXPECT_EQ(c.count(kBlack), 200);
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.count(kWhite), 1200);

    RECT reversed = rect(30, 20, 10, 10);
    InvertRect(c.dc(), &reversed);
    // With the corners swapped, the area starts one past the smaller coordinate and ends one past
    // the larger: columns 11 to 30 and rows 11 to 20. The size stays 200 pixels.
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{11, 11, 31, 21}));
    EXPECT_EQ(c.count(kBlack), 200);
}

TEST(GdiRect, FrameRectDrawsAOnePixelBorderWithTheBrush)
{
    Canvas c(16, 16);
    RECT r = rect(2, 2, 8, 6);
    FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{2, 2, 8, 6}));
    // The box is 6x4: two rows of 6, and two sides of 2 between the corners.
    EXPECT_EQ(c.count(kBlack), 2 * 6 + 2 * 2);
}

TEST(GdiRect, DrawingMarksItsBoundingBoxAsChanged)
{
    Canvas c(32, 32);
    Rectangle(c.dc(), 4, 5, 10, 12);
    auto changes = c.surface().take_changes();
    gdi::Rect all;
    // Changes may arrive as several rectangles, so their union is compared, not the list.
    for (const gdi::Rect& r : changes)
        all = all.united(r);
    EXPECT_EQ(all, (gdi::Rect{4, 5, 10, 12}));
}

TEST(GdiRect, LargeFillsMatchSmallOnes)
{
    // Past the cache size fills take other paths (memset, streaming stores); same pixels.
    gdi::Surface big(2100, 1100, kBlack);
    HDC dc = gdi::create_dc(&big, {0, 0}, gdi::Region(big.bounds()), 0);
    struct Case { RECT r; int brush; uint32_t colour; };
    const Case cases[] = {
        {rect(0, 0, 2100, 1100), WHITE_BRUSH, kWhite},
        {rect(3, 1, 2097, 1099), GRAY_BRUSH, 0x808080},
        {rect(0, 0, 2100, 1100), BLACK_BRUSH, kBlack},
        {rect(1, 0, 2099, 1100), LTGRAY_BRUSH, 0xC0C0C0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.brush);
        // The cases build on each other, so pixels outside the rectangle must keep what the
        // previous case left: the second fill, for example, leaves a white margin around its grey.
        std::vector<uint32_t> before = big.pixels();
        FillRect(dc, &k.r, static_cast<HBRUSH>(GetStockObject(k.brush)));
        for (int y = 0; y < 1100; ++y)
            for (int x = 0; x < 2100; ++x) {
                // Left and top are inside and right and bottom are not, so the fill from 3 to 2097
                // covers columns 3 to 2096.
                bool inside = x >= k.r.left && x < k.r.right && y >= k.r.top && y < k.r.bottom;
                uint32_t want = inside ? k.colour : before[static_cast<size_t>(y) * 2100 + static_cast<size_t>(x)];
                // ASSERT stops at the first wrong pixel; a bad fill could otherwise report up to
                // 2,310,000 of them.
                ASSERT_EQ(big.pixel(x, y), want) << x << "," << y;
            }
    }
    gdi::delete_dc(dc);
}
