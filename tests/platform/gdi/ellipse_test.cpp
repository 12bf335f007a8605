// Ellipse: outline extent, symmetry in the box, exact mirror images, narrow boxes, fills.
#include <gtest/gtest.h>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

constexpr uint32_t kBlue = 0x0000FF;   // XRGB of RGB(0, 0, 255)

void select_hollow(HDC dc)
{
    SelectObject(dc, GetStockObject(NULL_BRUSH));
}

// Canvas b equals canvas a flipped (about the vertical and/or horizontal centre line).
bool mirrored(const Canvas& a, const Canvas& b, int w, int h, bool flip_x, bool flip_y)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.at(x, y) != b.at(flip_x ? w - 1 - x : x, flip_y ? h - 1 - y : y))
                return false;
    return true;
}

}  // namespace

TEST(GdiEllipse, OutlineFillsItsBoxAndIsSymmetric)
{
    Canvas c(64, 64);
    select_hollow(c.dc());
    ASSERT_TRUE(Ellipse(c.dc(), 0, 0, 64, 64));
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{0, 0, 64, 64}));
    EXPECT_TRUE(mirrored(c, c, 64, 64, true, false));
    EXPECT_TRUE(mirrored(c, c, 64, 64, false, true));
    EXPECT_EQ(c.at(32, 32), kWhite);   // hollow

    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(c.dc(), blue);
    c.clear(kWhite);
    Ellipse(c.dc(), 0, 0, 64, 64);
    gdi::Rect fill;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (c.at(x, y) == kBlue)
                fill = fill.united({x, y, x + 1, y + 1});
    EXPECT_EQ(fill, (gdi::Rect{1, 1, 63, 63}));
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{0, 0, 64, 64}));
    // Every pixel between the outline's halves on a row is brush, none is left white.
    for (int y = 1; y < 63; ++y) {
        int first = 0, last = 63;
        while (c.at(first, y) != kBlack) ++first;
        while (c.at(last, y) != kBlack) --last;
        for (int x = first; x <= last; ++x)
            ASSERT_NE(c.at(x, y), kWhite) << "row " << y << "\n" << c.picture(kBlack);
    }
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
}

// The four calls of a mirrored drawing: each image is the exact mirror of the first on
// client areas of even and odd width and height, for every box size.
TEST(GdiEllipse, MirroredBoxesGiveMirroredPixelsForEverySize)
{
    const gdi::Point areas[] = {{52, 50}, {51, 49}};
    for (gdi::Point area : areas) {
        const int W = area.x, H = area.y;
        Canvas a(W, H), b(W, H);
        for (HDC dc : {a.dc(), b.dc()})
            select_hollow(dc);
        for (int w = 1; w <= 40; ++w)
            for (int h = 1; h <= 40; ++h) {
                const int l = 3, t = 2, r = l + w, bt = t + h;
                struct Image { int l, t, r, b; bool fx, fy; };
                const Image images[] = {
                    {W - r, t, W - l, bt, true, false},
                    {W - r, H - bt, W - l, H - t, true, true},
                    {l, H - bt, r, H - t, false, true},
                };
                a.clear(kWhite);
                Ellipse(a.dc(), l, t, r, bt);
                for (const Image& im : images) {
                    b.clear(kWhite);
                    Ellipse(b.dc(), im.l, im.t, im.r, im.b);
                    ASSERT_TRUE(mirrored(a, b, W, H, im.fx, im.fy))
                        << W << "x" << H << " box " << w << "x" << h << " flip " << im.fx << im.fy << "\n"
                        << a.picture(kBlack) << "\n" << b.picture(kBlack);
                }
            }
    }
}

TEST(GdiEllipse, NarrowTallBoxesLeaveOutTheirTopAndBottomRows)
{
    struct Case { int w, h; bool reaches_caps; };
    const Case cases[] = {
        {3, 7, true}, {3, 8, false}, {4, 6, true}, {4, 7, false}, {6, 19, true}, {6, 20, false},
        {7, 39, true}, {40, 8, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        Canvas c(48, 48);
        select_hollow(c.dc());
        Ellipse(c.dc(), 1, 1, 1 + k.w, 1 + k.h);
        gdi::Rect e = c.extent_not(kWhite);
        EXPECT_EQ(e.left, 1);
        EXPECT_EQ(e.right, 1 + k.w);
        EXPECT_EQ(e.top == 1 && e.bottom == 1 + k.h, k.reaches_caps) << c.picture(kBlack);
    }
    Canvas c(8, 24);
    select_hollow(c.dc());
    Ellipse(c.dc(), 1, 1, 4, 19);   // 3 x 18 on rows 1..18
    gdi::Rect e = c.extent_not(kWhite);
    EXPECT_EQ(e.top, 3);
    EXPECT_EQ(e.bottom - 1, 16);
}

TEST(GdiEllipse, DegenerateBoxes)
{
    Canvas c(16, 16);
    Ellipse(c.dc(), 5, 5, 6, 6);   // 1x1
    EXPECT_EQ(c.count(kWhite), 256);
    Ellipse(c.dc(), 5, 5, 5, 9);   // zero width
    Ellipse(c.dc(), 9, 5, 5, 5);   // zero height, reversed
    EXPECT_EQ(c.count(kWhite), 256);
    // Reversed corners describe the same box.
    Canvas d(16, 16);
    Ellipse(c.dc(), 12, 11, 2, 3);
    Ellipse(d.dc(), 2, 3, 12, 11);
    EXPECT_EQ(c.surface().pixels(), d.surface().pixels());
}

TEST(GdiEllipse, WithoutAPenTheFillLosesTheRightAndBottomEdge)
{
    Canvas c(32, 32);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc(), 2, 2, 22, 12);
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{2, 2, 21, 11}));
}

TEST(GdiEllipse, WidePenRingIsSymmetricAndAsThickAsThePen)
{
    Canvas c(40, 40);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc(), pen);
    select_hollow(c.dc());
    Ellipse(c.dc(), 5, 5, 35, 35);
    EXPECT_TRUE(mirrored(c, c, 40, 40, true, false));
    EXPECT_TRUE(mirrored(c, c, 40, 40, false, true));
    // Centred on the outline through the box's outer pixels: one pixel out, one in.
    EXPECT_EQ(c.extent_not(kWhite), (gdi::Rect{4, 4, 36, 36}));
    int thick = 0;
    for (int x = 0; x < 20; ++x)
        thick += c.at(x, 20) == kBlack;
    EXPECT_EQ(thick, 3);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiEllipse, XorPenTouchesEachPixelOnce)
{
    // Drawing the same outline twice with an XOR pen must restore the picture exactly.
    for (int w = 1; w <= 24; ++w)
        for (int h = 1; h <= 24; ++h) {
            Canvas c(32, 32);
            select_hollow(c.dc());
            SetROP2(c.dc(), R2_NOT);
            Ellipse(c.dc(), 2, 2, 2 + w, 2 + h);
            Canvas once(32, 32);
            select_hollow(once.dc());
            Ellipse(once.dc(), 2, 2, 2 + w, 2 + h);
            ASSERT_EQ(c.surface().pixels(), once.surface().pixels()) << w << "x" << h;
        }
}
