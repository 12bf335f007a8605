// Ellipse: the outline walk of every box, pictures, fills, exact mirror images, narrow boxes,
// wide pens, and huge boxes clipped to what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdi_fixture.h"

using namespace gdi_test;

namespace {

constexpr uint32_t kBlue = 0x0000FF;   // XRGB of RGB(0, 0, 255)

void select_hollow(HDC dc)
{
    SelectObject(dc, GetStockObject(NULL_BRUSH));
}

// The 1-pixel outline as measured, written out step by step: one quadrant walked with Zingl's integer
// error terms from the right end of the middle row, each point plotted with its three
// mirrors; a 1x1 box has none, a box 1 or 2 wide and 3 or more high is filled whole.
struct Outline {
    std::vector<std::vector<int>> xs;   // per box row, the outline's columns in order

    bool has(int x, int y) const
    {
        return y >= 0 && y < static_cast<int>(xs.size()) && std::binary_search(xs[y].begin(), xs[y].end(), x);
    }
    // The filled ellipse's row: from the leftmost to the rightmost outline pixel.
    bool fills(int x, int y) const
    {
        return y >= 0 && y < static_cast<int>(xs.size()) && !xs[y].empty() && x >= xs[y].front() &&
               x <= xs[y].back();
    }
};

Outline reference_outline(int w, int h)
{
    Outline o;
    o.xs.resize(static_cast<size_t>(std::max(h, 0)));
    auto plot = [&](auto x, auto y) { o.xs[static_cast<size_t>(y)].push_back(static_cast<int>(x)); };
    if (w <= 0 || h <= 0 || (w == 1 && h == 1))
        return o;
    if (w <= 2 && h >= 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plot(x, y);
        return o;
    }
    using Int = __int128;   // the error terms of a box 60,000 pixels across pass 2^63
    const Int a = w - 1, b = h - 1, odd = b % 2;
    Int x = a, y = h / 2;
    Int dx = 4 * b * b * (1 - a), dy = 4 * a * a * (1 + odd), err = dx + dy + a * a * odd;
    while (x >= w / 2) {
        plot(x, y);
        plot(w - 1 - x, y);
        plot(x, h - 1 - y);
        plot(w - 1 - x, h - 1 - y);
        const Int e2 = 2 * err;
        if (e2 >= dx) {
            x -= 1;
            dx += 8 * b * b;
            err += dx;
        }
        if (e2 <= dy) {
            y += 1;
            dy += 8 * a * a;
            err += dy;
        }
    }
    for (std::vector<int>& row : o.xs) {
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
    }
    return o;
}

struct Style {
    const char* name;
    int pen_width;   // odd: a wide pen is centred on the outline
    bool brush;      // blue inside, else hollow
};
const Style kStyles[] = {{"thin", 1, false}, {"thin filled", 1, true}, {"wide filled", 3, true}};

// Selects the style's pen and brush, deleting what was selected (deleting a stock object does
// nothing); a null style puts the stock defaults back.
void select_style(HDC dc, const Style* s)
{
    DeleteObject(SelectObject(dc, s ? CreatePen(PS_SOLID, s->pen_width, RGB(0, 0, 0)) : GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc, s && s->brush ? CreateSolidBrush(RGB(0, 0, 255))
                                                : GetStockObject(s ? NULL_BRUSH : WHITE_BRUSH)));
}

// What Ellipse leaves of a w x h box, from the reference: a thin pen on the outline, a wide
// one on the ring between the filled ellipses of the boxes it spans, the brush inside.
class Expected {
public:
    Expected(int w, int h, const Style& s)
        : m_style(s), m_grow(s.pen_width / 2), m_outer(reference_outline(w + 2 * m_grow, h + 2 * m_grow)),
          m_inner(reference_outline(w + 2 * m_grow - 2 * s.pen_width, h + 2 * m_grow - 2 * s.pen_width))
    {
    }
    // The pixel at (x, y) from the box's top left corner on a white background.
    uint32_t at(int x, int y) const
    {
        const int ox = x + m_grow, oy = y + m_grow;
        if (m_style.pen_width == 1) {
            if (m_outer.has(ox, oy))
                return kBlack;
            return m_style.brush && m_outer.fills(ox, oy) ? kBlue : kWhite;
        }
        if (m_inner.fills(ox - m_style.pen_width, oy - m_style.pen_width))
            return m_style.brush ? kBlue : kWhite;
        return m_outer.fills(ox, oy) ? kBlack : kWhite;
    }
    // A cw x ch canvas with the box's corner at (l, t).
    std::vector<uint32_t> canvas(int cw, int ch, int l, int t) const
    {
        std::vector<uint32_t> px;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                px.push_back(at(x - l, y - t));
        return px;
    }

private:
    Style m_style;
    int m_grow;
    Outline m_outer;
    Outline m_inner;
};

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

// The outline was measured on every box from 1x1 to 66x66: squares, narrow and flat boxes alike.
TEST(GdiEllipse, OutlineIsTheQuadrantWalkForEveryBoxUpTo66)
{
    Canvas c(72, 72);
    select_hollow(c.dc());
    for (int w = 1; w <= 66; ++w)
        for (int h = 1; h <= 66; ++h) {
            c.clear(kWhite);
            ASSERT_TRUE(Ellipse(c.dc(), 3, 2, 3 + w, 2 + h));
            ASSERT_EQ(c.surface().pixels(), Expected(w, h, kStyles[0]).canvas(72, 72, 3, 2))
                << w << "x" << h << "\n" << c.picture(kBlack);
        }
}

TEST(GdiEllipse, OutlinePictures)
{
    struct Case { int w, h; const char* picture; };
    const Case cases[] = {
        {9, 9,   // side 9: L-shaped corners at the 45-degree points
         "...###...\n"
         ".##...##.\n"
         ".#.....#.\n"
         "#.......#\n"
         "#.......#\n"
         "#.......#\n"
         ".#.....#.\n"
         ".##...##.\n"
         "...###...\n"},
        {16, 16,   // (2,2), (13,2), (2,13) and (13,13) are drawn
         ".....######.....\n"
         "....#......#....\n"
         "..##........##..\n"
         "..#..........#..\n"
         ".#............#.\n"
         "#..............#\n"
         "#..............#\n"
         "#..............#\n"
         "#..............#\n"
         "#..............#\n"
         "#..............#\n"
         ".#............#.\n"
         "..#..........#..\n"
         "..##........##..\n"
         "....#......#....\n"
         ".....######.....\n"},
        {5, 12,   // narrow, and still touching all four sides
         "..#..\n"
         ".#.#.\n"
         ".#.#.\n"
         "#...#\n"
         "#...#\n"
         "#...#\n"
         "#...#\n"
         "#...#\n"
         "#...#\n"
         ".#.#.\n"
         ".#.#.\n"
         "..#..\n"},
        {3, 10,   // 3 wide from 8 tall on, the top and bottom rows stay empty
         "...\n"
         ".#.\n"
         "#.#\n"
         "#.#\n"
         "#.#\n"
         "#.#\n"
         "#.#\n"
         "#.#\n"
         ".#.\n"
         "...\n"},
        {2, 4, "##\n##\n##\n##\n"},   // two wide: filled whole
        {4, 2, "####\n####\n"},
        {1, 1, ".\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        Canvas c(k.w, k.h);
        select_hollow(c.dc());
        Ellipse(c.dc(), 0, 0, k.w, k.h);
        EXPECT_EQ(c.picture(kBlack), k.picture);
    }
}

// With a brush, each row of the outline is filled from its leftmost to its rightmost pixel
// and nothing else is touched: rows the outline misses stay empty.
TEST(GdiEllipse, FillLiesWithinTheOutlineForEveryBox)
{
    Canvas c(48, 48);
    select_style(c.dc(), &kStyles[1]);
    for (int w = 1; w <= 40; ++w)
        for (int h = 1; h <= 40; ++h) {
            c.clear(kWhite);
            Ellipse(c.dc(), 4, 3, 4 + w, 3 + h);
            ASSERT_EQ(c.surface().pixels(), Expected(w, h, kStyles[1]).canvas(48, 48, 4, 3))
                << w << "x" << h << "\n" << c.picture(kBlack) << "\n" << c.picture(kBlue);
        }
    select_style(c.dc(), nullptr);
}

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
// client areas of even and odd width and height, for every box size, with a thin pen, with a
// brush inside, and with a wide (odd) pen.
TEST(GdiEllipse, MirroredBoxesGiveMirroredPixelsForEverySize)
{
    const gdi::Point areas[] = {{52, 50}, {51, 49}};
    for (const Style& style : kStyles)
        for (gdi::Point area : areas) {
            const int W = area.x, H = area.y;
            Canvas a(W, H), b(W, H);
            for (HDC dc : {a.dc(), b.dc()})
                select_style(dc, &style);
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
                            << style.name << " " << W << "x" << H << " box " << w << "x" << h << " flip " << im.fx
                            << im.fy << "\n" << a.picture(kBlack) << "\n" << b.picture(kBlack);
                    }
                }
            for (HDC dc : {a.dc(), b.dc()})
                select_style(dc, nullptr);
        }
}

// Only the visible part of an ellipse is traced; the pixels must be those of the whole
// outline, wherever the canvas looks into the box: near the middle row where the walk starts,
// near the caps where it ends, and in between, where it has to start part-way. The last
// boxes have rows the walk enters later than a one-row look back says (13x65 on its last
// row, 106x67 on row 18 below the middle, 97x107 on row 40).
TEST(GdiEllipse, ClippedToTheCanvasThePixelsStayThoseOfTheWholeOutline)
{
    const gdi::Point boxes[] = {{37, 91}, {120, 45}, {150, 150}, {255, 17}, {3, 60},
                                {61, 8},  {13, 65},  {106, 67},  {97, 107}};
    constexpr int kW = 24, kH = 20;
    Canvas c(kW, kH);
    for (const Style& style : kStyles) {
        select_style(c.dc(), &style);
        for (gdi::Point box : boxes) {
            const Expected expected(box.x, box.y, style);
            for (int oy = -box.y - 2; oy <= kH + 2; ++oy)
                for (int ox = -box.x - 2; ox <= kW + 2; ox += 7) {
                    c.clear(kWhite);
                    Ellipse(c.dc(), ox, oy, ox + box.x, oy + box.y);
                    ASSERT_EQ(c.surface().pixels(), expected.canvas(kW, kH, ox, oy))
                        << style.name << " " << box.x << "x" << box.y << " at " << ox << "," << oy << "\n"
                        << c.picture(kBlack);
                }
        }
        select_style(c.dc(), nullptr);
    }
}

// The saver's circles with a centre near -32768 (hand-edited settings) become boxes of 65,472
// rows; and any huge box seen through a small screen.
TEST(GdiEllipse, HugeBoxesOnASmallSurfaceDrawWhatShows)
{
    struct Case { int l, t, r, b; };
    const Case cases[] = {
        {68, 32736, 132, -32736},        // reversed 16-bit box: the middle rows show
        {-20, 0, 44, 65472},             // the top cap of a box as tall
        {-30000, 10, 30000, 50},         // the middle columns of a flat one
        {-3000, -2500, 1000, 500},       // part-way round the lower right quadrant
        {-50, -40, 3950, 2960},          // part-way round the upper left one
        {-1000, -1000, 1096, 1064},      // all inside: only the brush shows
        {-2000, 10, 2096, 4000},         // the top cap of a wide circle
        {-51165, -8755, 8835, 51245},    // 60,000 across, at 45 degrees: past 64-bit error terms
    };
    constexpr int kW = 96, kH = 64;
    Canvas c(kW, kH);
    for (const Style& style : kStyles) {
        select_style(c.dc(), &style);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(style.name) + " " + std::to_string(k.l) + "," + std::to_string(k.t));
            c.clear(kWhite);
            ASSERT_TRUE(Ellipse(c.dc(), k.l, k.t, k.r, k.b));
            const int l = std::min(k.l, k.r), t = std::min(k.t, k.b);
            EXPECT_EQ(c.surface().pixels(), Expected(std::abs(k.r - k.l), std::abs(k.b - k.t), style).canvas(kW, kH, l, t))
                << c.picture(kBlack);
        }
        select_style(c.dc(), nullptr);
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
    // A device box past 2^19 pixels a side (only a mapping mode can make one) fails the call.
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExt(c.dc(), 1, 1);
    SetViewportExt(c.dc(), 30000, 30000);
    EXPECT_FALSE(Ellipse(c.dc(), -10, -10, 10, 10));
    EXPECT_EQ(c.count(kWhite), 256);
    EXPECT_TRUE(Ellipse(c.dc(), 0, 0, 1, 1));   // 30,000 a side is drawn
    SetMapMode(c.dc(), MM_TEXT);
    c.clear(kWhite);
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
