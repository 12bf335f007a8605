// Clipping: a DC's visible region with a hole (a window above), its origin, and the clip
// region calls.
#include <gtest/gtest.h>

#include "gdi_fixture.h"

using namespace gdi_test;

// Runs each operation through a DC whose visible region has a hole, then compares the whole
// surface with that region, so a stray pixel outside the window fails as well as one in the hole.
TEST(GdiClip, EveryOperationStaysOutOfTheHole)
{
    gdi::Surface screen(40, 40, kWhite);
    gdi::Region visible(gdi::Rect{5, 5, 35, 35});   // a window at (5,5), 30 x 30
    visible.subtract(gdi::Rect{10, 10, 20, 20});    // and a window above it
    // The region is in surface coordinates, while drawing calls use device coordinates offset by
    // the origin (5,5). The hole at surface 10..19 is therefore device 5..14.
    HDC dc = gdi::create_dc(&screen, {5, 5}, visible, 0);
    gdi::Surface picture(40, 40, 0x123456);
    HDC pic = gdi::create_dc(&picture, {0, 0}, gdi::Region(picture.bounds()), 0);

    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    struct Op { const char* name; void (*run)(HDC dc, HDC pic); };
    // Each operation has to reach both the hole and visible pixels. The line at device row 10 runs
    // along surface row 15 and crosses the hole at columns 10..19; SetPixel tries (15,15) inside
    // it and (5,5) outside.
    const Op ops[] = {
        {"FillRect", [](HDC d, HDC) { RECT r = rect(-5, -5, 40, 40); FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
        {"Rectangle", [](HDC d, HDC) { Rectangle(d, -5, -5, 40, 40); }},
        {"Ellipse", [](HDC d, HDC) { Ellipse(d, -2, -2, 32, 32); }},
        {"BitBlt", [](HDC d, HDC p) { BitBlt(d, 0, 0, 30, 30, p, 0, 0, SRCCOPY); }},
        {"StretchBlt", [](HDC d, HDC p) { StretchBlt(d, 0, 0, 30, 30, p, 0, 0, 15, 15, SRCCOPY); }},
        {"PatBlt", [](HDC d, HDC) { PatBlt(d, 0, 0, 30, 30, DSTINVERT); }},
        {"LineTo", [](HDC d, HDC) { MoveTo(d, 0, 10); LineTo(d, 30, 10); }},
        {"SetPixel", [](HDC d, HDC) { SetPixel(d, 10, 10, 0); SetPixel(d, 0, 0, 0); }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        // White before every run keeps results independent, and lets DSTINVERT show as black.
        std::fill(screen.pixels().begin(), screen.pixels().end(), kWhite);
        op.run(dc, pic);
        bool drew = false;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                bool allowed = visible.contains(x, y);
                if (!allowed) {
                    ASSERT_EQ(screen.pixel(x, y), kWhite) << x << "," << y;
                }
                drew |= screen.pixel(x, y) != kWhite;
            }
        // Without this, an operation that draws nothing would pass the hole check.
        EXPECT_TRUE(drew);
    }
    EXPECT_EQ(GetPixel(dc, 10, 10), 0xFFFFFFFFu);   // in the hole: not this DC's pixel
    // The black pixel comes from SetPixel, the last entry in ops; an entry added after it could
    // change this result.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));    // device (0,0) is surface (5,5)
    gdi::delete_dc(dc);
    gdi::delete_dc(pic);
}

TEST(GdiClip, ClipRegionCallsNarrowAndGetClipBoxReports)
{
    Canvas c(32, 32);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 32);

    EXPECT_EQ(IntersectClipRect(c.dc(), 4, 4, 20, 20), SIMPLEREGION);
    // Cutting the middle out of the 16 x 16 clip leaves a shape that one rectangle can't describe.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 8, 8, 12, 12), COMPLEXREGION);
    GetClipBox(c.dc(), &box);
    // The clip box is the bounding rectangle, so the hole doesn't change it.
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.bottom, 20);
    RECT all = rect(0, 0, 32, 32);
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(kBlack), 16 * 16 - 4 * 4);
    EXPECT_EQ(c.at(9, 9), kWhite);

    // A selected region is copied: changing or deleting it afterwards changes nothing.
    HRGN rgn = CreateRectRgn(0, 0, 2, 2);
    // Selecting replaces the earlier clip instead of intersecting with it: this 2 x 2 square lies
    // wholly outside 4..20, yet its 4 pixels get painted below.
    EXPECT_EQ(SelectClipRgn(c.dc(), rgn), SIMPLEREGION);
    SetRectRgn(rgn, 0, 0, 32, 32);
    DeleteObject(rgn);
    c.clear(kWhite);
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(kBlack), 4);
    EXPECT_EQ(SelectClipRgn(c.dc(), 0), SIMPLEREGION);   // back to the whole DC
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(kBlack), 32 * 32);
}

TEST(GdiClip, MovingTheDcKeepsTheApplicationsClipRegion)
{
    gdi::Surface screen(40, 40, kWhite);
    HDC dc = gdi::create_dc(&screen, {0, 0}, gdi::Region(screen.bounds()), 0);
    IntersectClipRect(dc, 0, 0, 4, 4);
    // The clip set above stays in device coordinates, so 0..4 now falls on surface 10..14.
    gdi::set_dc_visible(dc, {10, 10}, gdi::Region(gdi::Rect{10, 10, 30, 30}));
    RECT all = rect(0, 0, 40, 40);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    gdi::Rect drawn;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (screen.pixel(x, y) == kBlack)
                drawn = drawn.united({x, y, x + 1, y + 1});
    EXPECT_EQ(drawn, (gdi::Rect{10, 10, 14, 14}));
    gdi::delete_dc(dc);
}

TEST(GdiClip, SaveAndRestoreDc)
{
    Canvas c(16, 16);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    int level = SaveDC(c.dc());
    EXPECT_EQ(level, 1);
    SelectObject(c.dc(), pen);
    SetROP2(c.dc(), R2_XORPEN);
    IntersectClipRect(c.dc(), 0, 0, 2, 2);
    // The pen is still selected into the DC, so deleting it is refused.
    EXPECT_FALSE(DeleteObject(pen));
    // -1 means the most recent save; restoring it also deselects the pen.
    EXPECT_TRUE(RestoreDC(c.dc(), -1));
    EXPECT_EQ(GetROP2(c.dc()), R2_COPYPEN);
    EXPECT_TRUE(DeleteObject(pen));   // no longer selected
    RECT all = rect(0, 0, 16, 16);
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // All 16 x 16 pixels are painted only if the 2 x 2 clip was undone too.
    EXPECT_EQ(c.count(kBlack), 256);
    EXPECT_FALSE(RestoreDC(c.dc(), 1));   // nothing saved any more
}
