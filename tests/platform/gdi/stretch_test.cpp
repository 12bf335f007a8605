// StretchBlt: shrinking by the stretch mode, mirroring by negative extents, one surface.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {
void number_columns(Canvas& c)
{
    for (int y = 0; y < c.surface().height(); ++y)
        for (int x = 0; x < c.surface().width(); ++x)
            c.surface().set_pixel(x, y, static_cast<uint32_t>(x + 1) * 0x010101u);
}
}  // namespace

TEST(GdiStretch, ShrinkModesDecideWhetherThinLinesSurvive)
{
    struct Case { int mode; bool line_survives; uint32_t line_colour; };
    const Case cases[] = {
        {BLACKONWHITE, true, kBlack},   // the default: AND of the eliminated pixels
        {WHITEONBLACK, false, kWhite},  // OR
        {COLORONCOLOR, false, kWhite},  // one pixel of each group, here a white one
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Canvas src(64, 64), dst(32, 32, 0x808080);
        for (int i = 0; i < 64; ++i) {
            src.surface().set_pixel(5, i, kBlack);   // a 1-pixel vertical line
            src.surface().set_pixel(i, 7, kBlack);   // and a horizontal one
        }
        if (k.mode != BLACKONWHITE)
            SetStretchBltMode(dst.dc(), k.mode);
        ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 32, 32, src.dc(), 0, 0, 64, 64, SRCCOPY));
        // Source column 5 goes to floor(11 * 32 / 128) = 2, row 7 to floor(15 * 32 / 128) = 3.
        EXPECT_EQ(dst.at(2, 20), k.line_colour);
        EXPECT_EQ(dst.at(20, 3), k.line_colour);
        EXPECT_EQ(dst.at(20, 20), kWhite);
        int black = dst.count(kBlack);
        EXPECT_EQ(black, k.line_survives ? 32 + 31 : 0);
    }
}

TEST(GdiStretch, NegativeDestinationExtentMirrors)
{
    Canvas c(64, 64);
    number_columns(c);
    std::vector<uint32_t> before = c.surface().pixels();
    ASSERT_TRUE(StretchBlt(c.dc(), 64, 0, -32, 64, c.dc(), 0, 0, 32, 64, SRCCOPY));
    for (int x = 33; x < 64; ++x)
        EXPECT_EQ(c.at(x, 10), before[static_cast<size_t>(64 - x)]) << x;   // 33 <- 31 ... 63 <- 1
    for (int x = 0; x < 33; ++x)
        EXPECT_EQ(c.at(x, 10), before[static_cast<size_t>(x)]) << x;
}

TEST(GdiStretch, WithinOneSurfaceTheSourceIsReadFirst)
{
    // The shrinking-picture step: the whole area less one ring, into the next ring inwards.
    Canvas c(40, 30), copy(40, 30);
    number_columns(c);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            c.surface().set_pixel(x, y, c.at(x, y) + static_cast<uint32_t>(y << 16));
    copy.surface().pixels() = c.surface().pixels();
    ASSERT_TRUE(StretchBlt(c.dc(), 4, 4, 31, 21, c.dc(), 0, 0, 39, 29, SRCCOPY));
    Canvas expect(40, 30);
    expect.surface().pixels() = copy.surface().pixels();
    StretchBlt(expect.dc(), 4, 4, 31, 21, copy.dc(), 0, 0, 39, 29, SRCCOPY);
    EXPECT_EQ(c.surface().pixels(), expect.surface().pixels());
}

TEST(GdiStretch, EqualSizesCopyExactly)
{
    Canvas src(16, 16), a(16, 16), b(16, 16);
    number_columns(src);
    StretchBlt(a.dc(), 2, 3, 10, 9, src.dc(), 1, 1, 10, 9, SRCCOPY);
    BitBlt(b.dc(), 2, 3, 10, 9, src.dc(), 1, 1, SRCCOPY);
    EXPECT_EQ(a.surface().pixels(), b.surface().pixels());
}
