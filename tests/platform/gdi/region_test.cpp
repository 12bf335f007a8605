// Regions against a pixel-by-pixel model: one rectangle, and many (past the few kept inline),
// through copies, moves and every operation.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/gdi/region.h"

namespace {

constexpr int kSide = 24;

// The same set of pixels as a plain bitmap.
struct Pixels {
    std::vector<bool> in = std::vector<bool>(kSide * kSide, false);
    void set(const gdi::Rect& r, bool v)
    {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kSide); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kSide); ++x)
                in[static_cast<size_t>(y * kSide + x)] = v;
    }
    void keep(const gdi::Rect& r)
    {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (!r.contains(x, y))
                    in[static_cast<size_t>(y * kSide + x)] = false;
    }
};

void expect_same(const gdi::Region& r, const Pixels& p)
{
    gdi::Rect bounds;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            ASSERT_EQ(r.contains(x, y), p.in[static_cast<size_t>(y * kSide + x)]) << x << "," << y;
            if (p.in[static_cast<size_t>(y * kSide + x)])
                bounds = bounds.united({x, y, x + 1, y + 1});
        }
    EXPECT_EQ(r.bounds(), bounds);
    for (size_t i = 0; i < r.rects().size(); ++i)   // still disjoint
        for (size_t j = i + 1; j < r.rects().size(); ++j)
            ASSERT_TRUE(r.rects()[i].intersected(r.rects()[j]).empty());
}

}  // namespace

TEST(GdiRegion, ManyRectanglesBehaveLikeOne)
{
    gdi::Region r(gdi::Rect{0, 0, 20, 20});
    Pixels p;
    p.set({0, 0, 20, 20}, true);
    for (int k = 2; k < 18; k += 5) {   // a grid of holes: far more rectangles than one
        r.subtract(gdi::Rect{k, k, k + 2, k + 2});
        r.subtract(gdi::Rect{k, 18 - k, k + 2, 20 - k});
        p.set({k, k, k + 2, k + 2}, false);
        p.set({k, 18 - k, k + 2, 20 - k}, false);
    }
    ASSERT_GT(r.rects().size(), 8u);
    expect_same(r, p);

    gdi::Region copy = r;
    gdi::Region moved = std::move(copy);
    expect_same(moved, p);
    moved.offset(2, 1);
    moved.offset(-2, -1);
    expect_same(moved, p);
    moved.add(gdi::Rect{15, 15, 24, 24});   // overlapping what is there
    p.set({15, 15, 24, 24}, true);
    expect_same(moved, p);

    gdi::Region other(gdi::Rect{4, 4, 12, 22});
    other.add(gdi::Rect{14, 0, 16, 3});
    moved.intersect(other);
    Pixels q;
    q.set({4, 4, 12, 22}, true);
    q.set({14, 0, 16, 3}, true);
    for (size_t i = 0; i < p.in.size(); ++i)
        q.in[i] = q.in[i] && p.in[i];
    expect_same(moved, q);

    r.intersect(gdi::Rect{0, 0, 2, 2});   // down to a few rectangles, and a copy of them
    p.keep({0, 0, 2, 2});
    gdi::Region few = r;
    expect_same(few, p);
    few.subtract(gdi::Rect{0, 0, 2, 2});
    EXPECT_TRUE(few.empty());
}
