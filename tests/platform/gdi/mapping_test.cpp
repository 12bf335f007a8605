// Mapping modes: anisotropic scaling with rounding, pen widths in logical units, DPtoLP.
#include <gtest/gtest.h>

#include <cmath>

#include "gdi_fixture.h"

using namespace gdi_test;

TEST(GdiMapping, AnisotropicPointsRoundToTheNearestPixel)
{
    Canvas c(80, 80);
    // The mode has to come before the extents, which MM_TEXT ignores.
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExt(c.dc(), 15, 15);
    SetViewportExt(c.dc(), 20, 31);
    SetViewportOrg(c.dc(), 2, 3);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            ASSERT_TRUE(LPtoDP(c.dc(), &p, 1));
            // For x = 2, 40/15 is 2.67, which rounds to 3 and lands on 5 once the origin is added;
            // cutting off the fraction would give 4.
            EXPECT_EQ(p.x, std::lround(x * 20.0 / 15.0) + 2) << x;
            EXPECT_EQ(p.y, std::lround(y * 31.0 / 15.0) + 3) << y;
        }
    SetPixel(c.dc(), 7, 4, RGB(0, 0, 0));
    EXPECT_EQ(c.at(9 + 2, 8 + 3), kBlack);   // round(140/15) = 9, round(124/15) = 8
    // The way back rounds too: (11 - 2) * 15 / 20 is 6.75, giving 7, and (11 - 3) * 15 / 31 is
    // 3.87, giving 4.
    POINT back{11, 11};
    DPtoLP(c.dc(), &back, 1);
    EXPECT_EQ(back.x, 7);
    EXPECT_EQ(back.y, 4);
}

TEST(GdiMapping, PenWidthIsInLogicalUnits)
{
    Canvas c(80, 80);
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExt(c.dc(), 15, 15);
    SetViewportExt(c.dc(), 20, 31);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc(), pen);
    MoveTo(c.dc(), 3, 15);
    LineTo(c.dc(), 40, 15);
    int thick = 0;
    // Column 30 lies well inside the line, which runs from about x = 4 to x = 53 in pixels, so its
    // ends do not affect the count.
    for (int y = 0; y < 80; ++y)
        thick += c.at(30, y) == kBlack;
    // The width follows the horizontal scale, 3 * 20 / 15 = 4, even though this line's thickness
    // is measured vertically, where the scale would give about 6.
    EXPECT_EQ(thick, 4);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiMapping, ExtentsBelongToTheScalableModes)
{
    Canvas c(8, 8);
    SetWindowExt(c.dc(), 10, 10);   // ignored in MM_TEXT
    EXPECT_EQ(GetWindowExt(c.dc()), static_cast<DWORD>(MAKELONG(1, 1)));
    SetWindowOrg(c.dc(), 2, 2);     // origins still apply
    SetPixel(c.dc(), 2, 2, 0);
    EXPECT_EQ(c.at(0, 0), kBlack);
    SetMapMode(c.dc(), MM_ISOTROPIC);
    SetWindowExt(c.dc(), 10, 10);
    SetViewportExt(c.dc(), 40, 20);   // isotropic: the larger scale shrinks to match
    // The scales asked for are 4 across and 2 down; the smaller wins, so both extents become 10 *
    // 2 = 20.
    EXPECT_EQ(GetViewportExt(c.dc()), static_cast<DWORD>(MAKELONG(20, 20)));
    EXPECT_EQ(SetMapMode(c.dc(), MM_TEXT), MM_ISOTROPIC);
}
