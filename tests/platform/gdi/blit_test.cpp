// BitBlt and PatBlt: raster operations, copies within one surface, negative extents.
#include <gtest/gtest.h>

#include <vector>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

// Every pixel different, so a misplaced copy shows.
void number_pixels(Canvas& c)
{
    gdi::Surface& s = c.surface();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.set_pixel(x, y, static_cast<uint32_t>((y << 12) | x) + 1);
}

// A memory DC holding a w x h bitmap filled with colour.
struct MemoryDc {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
    MemoryDc(HDC like, int w, int h, COLORREF colour)
    {
        dc = CreateCompatibleDC(like);
        bitmap = CreateCompatibleBitmap(like, w, h);
        old = SelectObject(dc, bitmap);
        HBRUSH b = CreateSolidBrush(colour);
        RECT r = rect(0, 0, w, h);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MemoryDc()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

}  // namespace

// With pattern 0xF0, source 0xCC and destination 0xAA in every byte, the result of a ROP is
// its own function byte: this checks all 256 operations, the fast paths among them (a row of
// 11 runs through their vector loops and their tails).
TEST(GdiBlit, EveryRopComputesItsBooleanFunction)
{
    Canvas c(11, 1);
    MemoryDc src(c.dc(), 11, 1, RGB(0xCC, 0xCC, 0xCC));
    HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    HGDIOBJ old = SelectObject(c.dc(), pattern);
    for (int f = 0; f < 256; ++f) {
        c.clear(0xAAAAAA);
        DWORD rop = static_cast<DWORD>(f) << 16;
        ASSERT_TRUE(BitBlt(c.dc(), 0, 0, 11, 1, src.dc, 0, 0, rop));
        ASSERT_EQ(c.count(static_cast<uint32_t>(f) * 0x010101u), 11) << "rop " << f;
    }
    SelectObject(c.dc(), old);
    DeleteObject(pattern);
}

TEST(GdiBlit, NamedRopsOnOrdinaryColours)
{
    const uint32_t d = 0x12F0A5, s = 0x3C5A0F;
    struct Case { const char* name; DWORD rop; uint32_t expected; };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCAND", SRCAND, s & d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"SRCPAINT", SRCPAINT, s | d},
        {"MERGECOPY (white brush)", MERGECOPY, s},
        {"PATCOPY (white brush)", PATCOPY, 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0x000000},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"DSTINVERT", DSTINVERT, ~d & 0xFFFFFF},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s & 0xFFFFFF},
        {"DSPDxax", 0x00E20746, ((0xFFFFFF ^ d) & s) ^ d},   // with the white brush as P
    };
    Canvas c(4, 4);
    MemoryDc src(c.dc(), 4, 4, gdi::colorref_from_xrgb(s));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.clear(d);
        ASSERT_TRUE(BitBlt(c.dc(), 0, 0, 4, 4, src.dc, 0, 0, k.rop));
        EXPECT_EQ(c.at(3, 3), k.expected);
        EXPECT_EQ(c.count(k.expected), 16);
    }
    // PatBlt takes only the ROPs without a source.
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 4, 4, 0, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 4, 4, 0, 0, 0, BLACKNESS));
    EXPECT_EQ(c.count(kBlack), 16);
}

TEST(GdiBlit, CopyWithinOneSurfaceReadsTheWholeSourceFirst)
{
    for (DWORD rop : {SRCCOPY, SRCINVERT})
        for (bool split_clip : {false, true})
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy) + " rop " + std::to_string(rop) +
                                 (split_clip ? " split clip" : ""));
                    Canvas c(20, 20);
                    number_pixels(c);
                    if (split_clip)   // the destination in several pieces, side by side and stacked
                        ExcludeClipRect(c.dc(), 7, 7, 9, 9);
                    std::vector<uint32_t> before = c.surface().pixels();
                    auto old = [&](int x, int y) { return before[static_cast<size_t>(y * 20 + x)]; };
                    BitBlt(c.dc(), 5 + dx, 5 + dy, 10, 10, c.dc(), 5, 5, rop);
                    for (int y = 0; y < 20; ++y)
                        for (int x = 0; x < 20; ++x) {
                            bool inside = x >= 5 + dx && x < 15 + dx && y >= 5 + dy && y < 15 + dy &&
                                          !(split_clip && x >= 7 && x < 9 && y >= 7 && y < 9);
                            uint32_t want = old(x, y);
                            if (inside)
                                want = rop == SRCCOPY ? old(x - dx, y - dy) : old(x - dx, y - dy) ^ old(x, y);
                            ASSERT_EQ(c.at(x, y), want) << x << "," << y;
                        }
                }
}

TEST(GdiBlit, NegativeExtentsMoveTheBlockWithoutFlippingIt)
{
    struct Case { int x, y, w, h, xs, ys; int first, last, src_first; };   // rows, or columns when w < 0
    const Case cases[] = {
        {0, 20, 64, -10, 0, 50, 11, 20, 41},
        {20, 0, -10, 64, 50, 0, 11, 20, 41},
        {0, -1, 64, -10, 0, 40, 0, -1, 0},   // nothing changes
        {0, 0, 64, -10, 0, 40, 0, 0, 40},
        {0, 64, 64, -10, 0, 40, 55, 63, 31},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y) + "," + std::to_string(k.w) + "," +
                     std::to_string(k.h));
        Canvas c(64, 64);
        number_pixels(c);
        std::vector<uint32_t> before = c.surface().pixels();
        BitBlt(c.dc(), k.x, k.y, k.w, k.h, c.dc(), k.xs, k.ys, SRCCOPY);
        bool columns = k.w < 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                int along = columns ? x : y;
                int sx = x, sy = y;
                if (along >= k.first && along <= k.last)
                    (columns ? sx : sy) = k.src_first + (along - k.first);
                ASSERT_EQ(c.at(x, y), before[static_cast<size_t>(sy * 64 + sx)]) << x << "," << y;
            }
    }
}

TEST(GdiBlit, LastScrollStepWithNegativeHeightLeavesTheWindowUnchanged)
{
    Canvas c(16, 350);
    number_pixels(c);
    std::vector<uint32_t> before = c.surface().pixels();
    const int p = 348;   // a height of 350 scrolled down by 4: 350 - 348 - 4 = -2
    ASSERT_TRUE(BitBlt(c.dc(), 0, p + 4, 16, 350 - p - 4, c.dc(), 0, p, SRCCOPY));
    EXPECT_EQ(c.surface().pixels(), before);
}

TEST(GdiBlit, AZeroExtentMovesNothing)
{
    // The drip effect with both picks equal: a copy of no columns and a band of no width.
    Canvas c(16, 16);
    number_pixels(c);
    std::vector<uint32_t> before = c.surface().pixels();
    EXPECT_TRUE(BitBlt(c.dc(), 5, 3, 0, 13, c.dc(), 5, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(c.dc(), 5, 3, 8, 0, c.dc(), 5, 0, SRCCOPY));
    HGDIOBJ old_brush = SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    HGDIOBJ old_pen = SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    Rectangle(c.dc(), 5, 0, 5, 3);
    SelectObject(c.dc(), old_pen);
    SelectObject(c.dc(), old_brush);
    EXPECT_EQ(c.surface().pixels(), before);
}

TEST(GdiBlit, PatBltUsesTheSelectedBrush)
{
    Canvas c(8, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), red);
    PatBlt(c.dc(), 1, 1, 3, 2, PATCOPY);
    EXPECT_EQ(c.count(0xFF0000), 6);
    PatBlt(c.dc(), 0, 0, 8, 8, PATINVERT);   // red XOR red is black, red XOR white cyan
    EXPECT_EQ(c.count(kBlack), 6);
    EXPECT_EQ(c.count(0x00FFFF), 58);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    PatBlt(c.dc(), 0, 0, 8, 8, PATCOPY);   // a hollow brush paints nothing
    EXPECT_EQ(c.count(kBlack), 6);
    SelectObject(c.dc(), old);
    DeleteObject(red);
}
