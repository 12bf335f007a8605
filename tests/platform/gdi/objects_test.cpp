// DCs and drawing objects: defaults, selection, deletion rules, stale handles, live counts.
#include <gtest/gtest.h>

#include "gdi_fixture.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/state.h"

using namespace gdi_test;

// Checks the handle rules that drawing code depends on: what a DC starts with, what SelectObject
// hands back, and when a delete is allowed. Tests build their own Canvas or memory DC, make
// objects, select them and judge the calls by their return values, with pixel checks where drawing
// matters. An object has to leave its DC, by reselecting the old one or deleting the DC, before
// DeleteObject accepts it. Live-object and DC counts are shared between tests, so leak checks
// compare against a baseline, and the last test wipes that shared state altogether.
TEST(GdiDc, FreshDcHasTheDocumentedDefaults)
{
    Canvas c(8, 8);
    // The internal record exposes the selected handles directly; modes and colours are read
    // through the public getters below.
    gdi::Dc* dc = gdi::find_dc(c.dc());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc->brush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc->font, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetROP2(c.dc()), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(c.dc()), MM_TEXT);
    EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
    EXPECT_EQ(GetPolyFillMode(c.dc()), ALTERNATE);
    EXPECT_EQ(GetStretchBltMode(c.dc()), BLACKONWHITE);
    EXPECT_EQ(GetBkColor(c.dc()), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
}

// Each kind is selected twice: the first call must return the stock default, the second the object
// just put in. The second round also leaves the three created objects unselected, which the
// deletes at the end need.
TEST(GdiObjects, SelectObjectReturnsThePreviousObjectOfThatKind)
{
    Canvas c(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    ASSERT_TRUE(pen && brush && font);

    EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc(), font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(ANSI_VAR_FONT)), font);
    ASSERT_NE(gdi::find_font(font), nullptr);
    EXPECT_STREQ(gdi::find_font(font)->lfFaceName, "Helv");
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiObjects, SelectedObjectsCannotBeDeletedStockObjectsStay)
{
    Canvas c(8, 8);
    // Taken after the Canvas exists, so whatever it holds is in both counts and only the pen can
    // make a difference.
    size_t before = gdi::live_gdi_objects();
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    EXPECT_FALSE(DeleteObject(pen));   // the DC would be left drawing with a dead pen
    SelectObject(c.dc(), old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));   // stale now

    // Deleting a stock object is harmless and the object goes on working.
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_NE(SelectObject(c.dc(), black), 0);
    EXPECT_EQ(gdi::live_gdi_objects(), before);
}

// Both handles were valid once and are deleted first, so the calls below meet stale handles rather
// than made-up numbers.
TEST(GdiObjects, StaleAndForeignHandlesAreRefused)
{
    Canvas c(8, 8);
    HBRUSH brush = CreateSolidBrush(0);
    ASSERT_TRUE(DeleteObject(brush));
    HDC dead = CreateCompatibleDC(0);
    ASSERT_TRUE(DeleteDC(dead));

    RECT r = rect(0, 0, 4, 4);
    EXPECT_EQ(SelectObject(c.dc(), brush), 0);
    EXPECT_EQ(SelectObject(dead, GetStockObject(BLACK_PEN)), 0);
    EXPECT_EQ(SelectObject(c.dc(), c.dc()), 0);   // a DC is no object to select
    EXPECT_EQ(FillRect(c.dc(), &r, brush), 0);
    EXPECT_EQ(FillRect(dead, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(Rectangle(dead, 0, 0, 4, 4));
    EXPECT_FALSE(Ellipse(dead, 0, 0, 4, 4));
    EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 4, 4, dead, 0, 0, SRCCOPY));
    // Zero would be a black pixel, so failure is reported as a value no RGB colour has.
    EXPECT_EQ(GetPixel(dead, 0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(DeleteDC(dead));
    EXPECT_FALSE(DeleteDC(c.dc()));   // not a memory DC: its owner releases it
    EXPECT_EQ(GetObject(brush, 0, nullptr), 0);
    // All 64 pixels of the 8x8 canvas are still white: the refused calls drew nothing.
    EXPECT_EQ(c.count(kWhite), 64);
}

TEST(GdiObjects, GetObjectDescribesEachKind)
{
    LOGPEN lp{};
    HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));

    LOGBRUSH lb{};
    LOGBRUSH hollow{BS_HOLLOW, RGB(9, 9, 9), HS_CROSS};
    HBRUSH brush = CreateBrushIndirect(&hollow);
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_HOLLOW);

    BITMAP bm{};
    Canvas c(4, 4);
    HBITMAP bitmap = CreateCompatibleBitmap(c.dc(), 17, 5);
    EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);

    LOGFONT lf{};
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "System");
    // The result is the number of bytes copied, here 2. This overwrites the start of lp, so it
    // comes after the pen's fields are checked.
    EXPECT_EQ(GetObject(pen, 2, &lp), 2);   // a short buffer gets what fits

    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
}

TEST(GdiObjects, ThousandsOfDrawingStepsLeakNothing)
{
    Canvas c(64, 64, kBlack);
    size_t objects = gdi::live_gdi_objects();
    size_t dcs = gdi::live_dcs();
    // Each round creates five objects (two pens, a brush, a bitmap, a region) and one DC. Losing
    // just one object per round would leave the count 5000 too high.
    for (int i = 0; i < 5000; ++i) {
        HPEN colour = CreatePen(PS_SOLID, 1, RGB(i & 255, 0, 0));
        HPEN black = CreatePen(PS_SOLID, 1, 0);
        LOGBRUSH lb{BS_HOLLOW, 0, HS_CROSS};
        HBRUSH hollow = CreateBrushIndirect(&lb);
        HGDIOBJ old_pen = SelectObject(c.dc(), black);
        HGDIOBJ old_brush = SelectObject(c.dc(), hollow);
        Ellipse(c.dc(), 10, 10, 30, 30);
        // The returned handle is dropped on purpose: it is the black pen, and old_pen already
        // holds the one to restore.
        SelectObject(c.dc(), colour);
        Ellipse(c.dc(), 12, 12, 32, 32);
        SelectObject(c.dc(), old_brush);
        DeleteObject(hollow);
        SelectObject(c.dc(), old_pen);
        DeleteObject(colour);
        DeleteObject(black);

        HDC mem = CreateCompatibleDC(c.dc());
        HBITMAP bm = CreateCompatibleBitmap(c.dc(), 8, 8);
        HGDIOBJ old_bm = SelectObject(mem, bm);
        HRGN rgn = CreateRectRgn(0, 0, 4, 4);
        SelectClipRgn(mem, rgn);
        // SelectClipRgn works from a copy of the region, so the handle can go at once.
        DeleteObject(rgn);
        BitBlt(c.dc(), 0, 0, 8, 8, mem, 0, 0, SRCCOPY);
        // The bitmap has to leave the DC first, or the DeleteObject that follows is refused and
        // the count grows.
        SelectObject(mem, old_bm);
        DeleteObject(bm);
        DeleteDC(mem);
    }
    EXPECT_EQ(gdi::live_gdi_objects(), objects);
    EXPECT_EQ(gdi::live_dcs(), dcs);
}

TEST(GdiObjects, DeletingADcReleasesWhatItHeld)
{
    HDC mem = CreateCompatibleDC(0);
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(mem, bm);
    SelectObject(mem, pen);
    EXPECT_FALSE(DeleteObject(bm));   // selected into the memory DC
    // Nothing is deselected beforehand: deleting the DC is what ends both selections, so the same
    // bitmap delete that failed above now succeeds.
    ASSERT_TRUE(DeleteDC(mem));
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, ABitmapGoesIntoOneMemoryDcAtATime)
{
    Canvas c(4, 4);
    HDC a = CreateCompatibleDC(c.dc());
    HDC b = CreateCompatibleDC(c.dc());
    HBITMAP bm = CreateCompatibleBitmap(c.dc(), 4, 4);
    HGDIOBJ old = SelectObject(a, bm);
    EXPECT_NE(old, 0);
    EXPECT_EQ(SelectObject(b, bm), 0);
    EXPECT_EQ(SelectObject(c.dc(), bm), 0);   // not a memory DC
    // Putting the old bitmap back frees bm, and the select into b that was refused now works.
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bm), 0);
    DeleteDC(a);
    // bm is still selected in b here; deleting b releases it for the final delete.
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
}

TEST(GdiObjects, AResetForTestsLeavesTheStockObjectsAndMakesEveryOtherHandleStale)
{
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HDC mem = CreateCompatibleDC(0);
    // Makes sure there is something to clear, so the zero counts below prove the reset. Stock
    // objects survive it and yet the count is 0, so they are not included in it.
    ASSERT_NE(gdi::live_objects(), 0u);
    gdi::reset_for_tests();
    EXPECT_EQ(gdi::live_objects(), 0u);
    EXPECT_EQ(gdi::live_dcs(), 0u);
    EXPECT_FALSE(DeleteObject(pen)) << "a handle from before the reset";
    EXPECT_FALSE(DeleteDC(mem));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    // Created only after the reset, since a Canvas made earlier would be left with a stale DC.
    Canvas c(8, 8);   // and drawing goes on
    EXPECT_TRUE(Rectangle(c.dc(), 1, 1, 7, 7));
    // The top left corner of the box, drawn by the default black pen.
    EXPECT_EQ(c.at(1, 1), kBlack);
}
