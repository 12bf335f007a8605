// Lines and polygons: LineTo leaves out its end, polylines join, fill modes.
#include <gtest/gtest.h>

#include "gdi_fixture.h"

using namespace gdi_test;

// Each case gets a new canvas, so the count belongs to one line alone. It comes to the longer of
// the two distances: (9,1) to (1,5) goes 8 across and 4 down and sets 8 pixels, and a line that
// ends where it starts sets none.
TEST(GdiLine, LineToLeavesOutItsEndPixel)
{
    struct Case { int x0, y0, x1, y1; int pixels; };
    const Case cases[] = {
        {2, 2, 10, 2, 8}, {10, 2, 2, 2, 8}, {3, 1, 3, 9, 8}, {1, 1, 9, 9, 8}, {9, 1, 1, 5, 8}, {4, 4, 4, 4, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x0) + "," + std::to_string(k.y0) + " -> " + std::to_string(k.x1) + "," +
                     std::to_string(k.y1));
        Canvas c(12, 12);
        MoveTo(c.dc(), k.x0, k.y0);
        LineTo(c.dc(), k.x1, k.y1);
        EXPECT_EQ(c.count(kBlack), k.pixels);
        EXPECT_EQ(c.at(k.x1, k.y1), kWhite);
        if (k.pixels) {
            EXPECT_EQ(c.at(k.x0, k.y0), kBlack);
        }
        // The current position moves to the end point even when no pixel is drawn. It comes back
        // packed, x in the low word and y in the high word.
        EXPECT_EQ(GetCurrentPosition(c.dc()), static_cast<DWORD>(MAKELONG(k.x1, k.y1)));
    }
}

TEST(GdiLine, XorPolylineTouchesEveryPixelOnce)
{
    Canvas c(16, 16);
    // R2_NOT flips what is already there, so a pixel visited twice would turn white again and
    // lower the count.
    SetROP2(c.dc(), R2_NOT);
    const POINT pts[] = {{1, 1}, {12, 1}, {12, 12}, {1, 12}, {1, 1}};
    ASSERT_TRUE(Polyline(c.dc(), pts, 5));
    EXPECT_EQ(c.count(kBlack), 44);   // 4 sides of 11, corners once
    // A single point has no segment to draw, so the call is refused.
    EXPECT_FALSE(Polyline(c.dc(), pts, 1));
}

TEST(GdiPolygon, FillModesDifferOnlyWhereEdgesCrossTwice)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    Canvas alt(40, 40), wind(40, 40);
    for (Canvas* c : {&alt, &wind}) {
        // Without an outline, the pixels counted come from the fill alone.
        SelectObject(c->dc(), GetStockObject(NULL_PEN));
        SelectObject(c->dc(), GetStockObject(BLACK_BRUSH));
    }
    SetPolyFillMode(wind.dc(), WINDING);
    ASSERT_TRUE(Polygon(alt.dc(), star, 5));
    ASSERT_TRUE(Polygon(wind.dc(), star, 5));
    // The centre's winding number is two: even, so outside for ALTERNATE, but not zero, so inside
    // for WINDING.
    EXPECT_EQ(alt.at(20, 20), kWhite);
    EXPECT_EQ(wind.at(20, 20), kBlack);
    EXPECT_EQ(alt.at(20, 8), kBlack);   // a point of the star
    EXPECT_EQ(wind.at(20, 8), kBlack);
    EXPECT_GT(wind.count(kBlack), alt.count(kBlack));
}

TEST(GdiPolygon, RectangularPolygonFollowsTheShapeRules)
{
    Canvas c(16, 16);
    const POINT box[] = {{2, 3}, {10, 3}, {10, 12}, {2, 12}};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(c.dc(), red);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Polygon(c.dc(), box, 4);
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{2, 3, 10, 12}));   // right and bottom edges out
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    c.clear(kWhite);
    Polygon(c.dc(), box, 4);   // the closed outline runs through every vertex
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{2, 3, 11, 13}));
    EXPECT_EQ(c.at(10, 12), kBlack);
    // The red brush must leave the DC first, as a selected object cannot be deleted.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}
