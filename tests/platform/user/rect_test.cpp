// Rectangle helpers: edges excluded, empty rectangles, 16-bit wrap.
#include <gtest/gtest.h>

#include "platform/api/windows.h"

namespace {

// Checks the rectangle functions on plain values, with no window or message queue involved. Tables
// of pairs go through IntersectRect and UnionRect, then one rectangle is carried through SetRect,
// InflateRect and OffsetRect, so each later expectation depends on the steps before it.
bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(Rect, IntersectAndUnionTreatEmptyRectanglesAsNothing)
{
    struct Case {
        RECT a, b;
        BOOL meets;
        RECT inter;
        RECT uni;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},   // edges touch only
        {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},      // empty b adds nothing
        {{5, 5, 2, 2}, {1, 1, 4, 4}, FALSE, {0, 0, 0, 0}, {1, 1, 4, 4}},          // reversed a is empty
    };
    for (const Case& c : cases) {
        // The 9s are filler: an empty result has to be written as zeros, not left as it was.
        RECT inter{9, 9, 9, 9};
        RECT uni{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&inter, &c.a, &c.b), c.meets);
        EXPECT_TRUE(same(inter, c.inter));
        UnionRect(&uni, &c.a, &c.b);
        EXPECT_TRUE(same(uni, c.uni));
    }
}

TEST(Rect, PointsOnTheRightAndBottomEdgeAreOutside)
{
    RECT r;
    SetRect(&r, 2, 3, 10, 12);
    EXPECT_TRUE(PtInRect(&r, POINT{2, 3}));
    EXPECT_TRUE(PtInRect(&r, POINT{9, 11}));
    EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&r, POINT{5, 12}));
    // Left 2-1=1 and right 10+1=11, while the negative height moves top to 3+2=5 and bottom to
    // 12-2=10.
    InflateRect(&r, 1, -2);
    EXPECT_TRUE(same(r, RECT{1, 5, 11, 10}));
    OffsetRect(&r, 32760, 0);   // 16-bit coordinates wrap: the right edge goes negative
    EXPECT_EQ(r.left, 32761);
    // 11 + 32760 is 32771, which as int16_t is -32765; right is then below left, so the rectangle
    // counts as empty.
    EXPECT_EQ(r.right, static_cast<int16_t>(11 + 32760));
    EXPECT_TRUE(IsRectEmpty(&r));
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
}

}  // namespace
