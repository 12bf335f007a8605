// StretchBlt: shrinking by the stretch mode and its groups, enlarging by the pixel centres,
// mirroring by negative extents, one surface.
#include <gtest/gtest.h>

#include <string>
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

// Each source pixel s of an axis shrunk from S to D goes to floor(((2s + 1)·D - 1) / 2S): where
// (2s + 1)·D / 2S is whole, to the lower of the two. Every pixel carries one bit of its column
// and one of its row (cleared for the AND of BLACKONWHITE, set for the OR of WHITEONBLACK), so
// each destination pixel shows exactly which source pixels were merged into it.
TEST(GdiStretch, ShrinkMergesTheGroupsTheAxisRuleGives)
{
    struct Case { int s, d; };
    // Shrinks by a little copy long runs; the others pixel by pixel.
    std::vector<Case> cases = {{576, 512}, {448, 384}, {320, 256}, {640, 576}, {96, 64}, {400, 390}};
    for (int s = 3; s <= 24; ++s)
        for (int d = 2; d < s; ++d)
            cases.push_back({s, d});
    auto bits = [](int x, int y) { return (1u << (x % 12)) | (1u << (12 + y % 12)); };
    for (int mode : {BLACKONWHITE, WHITEONBLACK}) {
        const bool ands = mode == BLACKONWHITE;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(k.s) + " -> " + std::to_string(k.d) + (ands ? " AND" : " OR"));
            std::vector<std::vector<int>> groups(static_cast<size_t>(k.d));
            for (int j = 0; j < k.s; ++j)
                groups[static_cast<size_t>(((2LL * j + 1) * k.d - 1) / (2LL * k.s))].push_back(j);
            Canvas src(k.s, k.s), dst(k.d, k.d, 0x123456);
            for (int y = 0; y < k.s; ++y)
                for (int x = 0; x < k.s; ++x)
                    src.surface().set_pixel(x, y, ands ? ~bits(x, y) & 0xFFFFFF : bits(x, y));
            SetStretchBltMode(dst.dc(), mode);
            ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, k.d, k.d, src.dc(), 0, 0, k.s, k.s, SRCCOPY));
            for (int y = 0; y < k.d; ++y)
                for (int x = 0; x < k.d; ++x) {
                    uint32_t want = ands ? 0xFFFFFFu : 0u;
                    for (int j : groups[static_cast<size_t>(y)])
                        for (int i : groups[static_cast<size_t>(x)])
                            want = ands ? want & src.at(i, j) : want | src.at(i, j);
                    ASSERT_EQ(dst.at(x, y), want) << x << "," << y;
                }
        }
    }
}

// A destination one pixel wide (or high) takes source pixels 0 .. S-2 on that axis and leaves
// the last one out; from two pixels on the axis rule holds (the test above).
TEST(GdiStretch, OnePixelDestinationLeavesTheLastSourcePixelOut)
{
    for (int s : {2, 3, 5, 17, 40, 65}) {
        SCOPED_TRACE(s);
        for (bool across : {true, false}) {
            // Black only in the last source column (row): it must not reach the destination.
            Canvas src(across ? s : 3, across ? 3 : s), dst(across ? 1 : 3, across ? 3 : 1, 0x808080);
            for (int i = 0; i < 3; ++i)
                across ? src.surface().set_pixel(s - 1, i, kBlack) : src.surface().set_pixel(i, s - 1, kBlack);
            const int w = across ? 1 : 3, h = across ? 3 : 1, sw = across ? s : 3, sh = across ? 3 : s;
            ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, w, h, src.dc(), 0, 0, sw, sh, SRCCOPY));
            EXPECT_EQ(dst.picture(kWhite), across ? "#\n#\n#\n" : "###\n");
            // Black in the first pixel: the AND keeps it.
            for (int i = 0; i < 3; ++i)
                across ? src.surface().set_pixel(0, i, kBlack) : src.surface().set_pixel(i, 0, kBlack);
            ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, w, h, src.dc(), 0, 0, sw, sh, SRCCOPY));
            EXPECT_EQ(dst.picture(kBlack), across ? "#\n#\n#\n" : "###\n");
        }
    }
}

// Enlarging an axis from S to D, destination pixel k shows source pixel floor((2k + 1)·S / 2D):
// the source pixel under the destination pixel's centre. Every source pixel has a colour of its
// own, so each destination pixel shows where it was taken from; the two axes differ.
TEST(GdiStretch, EnlargingTakesTheSourcePixelUnderEachCentre)
{
    struct Case { int sw, sh, dw, dh; };
    std::vector<Case> cases = {{1, 1, 5, 3}, {3, 2, 640, 480}, {7, 5, 10, 9}, {100, 3, 101, 200}};
    for (int s = 1; s <= 9; ++s)
        for (int d = s + 1; d <= 3 * s + 1; ++d)
            cases.push_back({s, s + 1, d, d + 2});
    auto colour = [](int x, int y) { return static_cast<uint32_t>(x * 256 + y + 1); };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.sw) + "x" + std::to_string(k.sh) + " -> " + std::to_string(k.dw) + "x" +
                     std::to_string(k.dh));
        Canvas src(k.sw, k.sh), dst(k.dw, k.dh, 0xFFFFFF);
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x)
                src.surface().set_pixel(x, y, colour(x, y));
        ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, k.dw, k.dh, src.dc(), 0, 0, k.sw, k.sh, SRCCOPY));
        for (int y = 0; y < k.dh; ++y)
            for (int x = 0; x < k.dw; ++x) {
                const int from_x = static_cast<int>((2LL * x + 1) * k.sw / (2LL * k.dw));
                const int from_y = static_cast<int>((2LL * y + 1) * k.sh / (2LL * k.dh));
                ASSERT_EQ(dst.at(x, y), colour(from_x, from_y)) << x << "," << y;
            }
    }
}

// A clip that cuts the destination into pieces leaves the pixels inside them as they are
// without it, for shrinks that copy long runs and shrinks that go pixel by pixel.
TEST(GdiStretch, AClipCutsTheStretchWithoutChangingItsPixels)
{
    struct Case { int sw, sh, dw, dh; };
    const Case cases[] = {{400, 60, 390, 50}, {96, 60, 64, 40}, {50, 40, 60, 50}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.sw) + "x" + std::to_string(k.sh) + " -> " + std::to_string(k.dw) + "x" +
                     std::to_string(k.dh));
        Canvas src(k.sw, k.sh), whole(k.dw, k.dh, 0x808080), cut(k.dw, k.dh, 0x808080);
        number_columns(src);
        for (int y = 0; y < k.sh; ++y)
            src.surface().set_pixel(y % k.sw, y, 0x00FF00);
        StretchBlt(whole.dc(), 0, 0, k.dw, k.dh, src.dc(), 0, 0, k.sw, k.sh, SRCCOPY);
        ExcludeClipRect(cut.dc(), k.dw / 3, 5, k.dw / 2, k.dh - 5);   // pieces left, right, above, below
        StretchBlt(cut.dc(), 0, 0, k.dw, k.dh, src.dc(), 0, 0, k.sw, k.sh, SRCCOPY);
        for (int y = 0; y < k.dh; ++y)
            for (int x = 0; x < k.dw; ++x) {
                const bool hole = x >= k.dw / 3 && x < k.dw / 2 && y >= 5 && y < k.dh - 5;
                ASSERT_EQ(cut.at(x, y), hole ? 0x808080u : whole.at(x, y)) << x << "," << y;
            }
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

// Within one surface the result is that of reading the whole source first: compared with the
// same call reading from a copy. Shrinks that keep the rows' direction are written in place
// row by row, the rest read a snapshot; every direction of overlap is here.
TEST(GdiStretch, WithinOneSurfaceTheSourceIsReadFirst)
{
    struct Case { const char* what; int x, y, w, h, xs, ys, ws, hs; DWORD rop; };
    const Case cases[] = {
        {"shrink down and in", 3, 9, 40, 25, 0, 0, 50, 38, SRCCOPY},
        {"shrink by a little", 2, 3, 57, 43, 0, 0, 59, 44, SRCCOPY},
        {"shrink by a little, up and left", 0, 0, 57, 43, 3, 2, 58, 45, SRCAND},
        {"shrink up", 2, 0, 50, 30, 2, 8, 50, 38, SRCCOPY},
        {"shrink left on the same rows", 0, 0, 40, 47, 5, 0, 50, 47, SRCCOPY},
        {"shrink right on the same rows", 9, 0, 40, 47, 0, 0, 50, 47, SRCINVERT},
        {"shrink rows only", 0, 0, 61, 30, 0, 5, 61, 40, SRCAND},
        {"copy down", 0, 4, 61, 43, 0, 0, 61, 43, SRCCOPY},
        {"copy up and left", 0, 0, 55, 40, 3, 7, 55, 40, SRCCOPY},
        {"enlarge", 0, 0, 61, 47, 10, 10, 30, 20, SRCCOPY},
        {"mirror rows", 0, 40, 50, -38, 0, 0, 50, 38, SRCCOPY},
        {"mirror columns", 55, 0, -50, 40, 0, 2, 50, 40, SRCCOPY},
        {"both extents negative", 50, 40, -40, -30, 55, 45, -50, -38, SRCCOPY},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c(61, 47), copy(61, 47), expect(61, 47);
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 61; ++x)
                c.surface().set_pixel(x, y, (static_cast<uint32_t>(x) * 7919u + static_cast<uint32_t>(y) * 104729u) & 0xFFFFFF);
        std::ranges::copy(c.surface().pixels(), copy.surface().pixels().begin());
        std::ranges::copy(c.surface().pixels(), expect.surface().pixels().begin());
        StretchBlt(expect.dc(), k.x, k.y, k.w, k.h, copy.dc(), k.xs, k.ys, k.ws, k.hs, k.rop);
        ASSERT_TRUE(StretchBlt(c.dc(), k.x, k.y, k.w, k.h, c.dc(), k.xs, k.ys, k.ws, k.hs, k.rop));
        EXPECT_EQ(c.surface().pixels(), expect.surface().pixels());
    }

    // The shrinking-picture intro on an odd screen: each step shrinks the last one's picture by
    // 64 pixels each way into itself.
    constexpr int W = 257, H = 193;
    Canvas c(W, H), copy(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            c.surface().set_pixel(x, y, (static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y)) & 0xFFFFFF);
    for (int j = 32; j < W - j && j < H - j; j += 32) {
        SCOPED_TRACE(j);
        std::ranges::copy(c.surface().pixels(), copy.surface().pixels().begin());
        Canvas expect(W, H);
        std::ranges::copy(c.surface().pixels(), expect.surface().pixels().begin());
        StretchBlt(expect.dc(), j, j, W - 2 * j - 1, H - 2 * j - 1, copy.dc(), j - 32, j - 32, W - 2 * j + 63,
                   H - 2 * j + 63, SRCCOPY);
        StretchBlt(c.dc(), j, j, W - 2 * j - 1, H - 2 * j - 1, c.dc(), j - 32, j - 32, W - 2 * j + 63, H - 2 * j + 63,
                   SRCCOPY);
        ASSERT_EQ(c.surface().pixels(), expect.surface().pixels());
    }
}

TEST(GdiStretch, EqualSizesCopyExactly)
{
    Canvas src(16, 16), a(16, 16), b(16, 16);
    number_columns(src);
    StretchBlt(a.dc(), 2, 3, 10, 9, src.dc(), 1, 1, 10, 9, SRCCOPY);
    BitBlt(b.dc(), 2, 3, 10, 9, src.dc(), 1, 1, SRCCOPY);
    EXPECT_EQ(a.surface().pixels(), b.surface().pixels());
}
