// What a display presents: each changed pixel once, however the drawing steps overlapped; and
// the desktop picture made again on demand is the picture the screen started with.
#include <gtest/gtest.h>

#include "platform/display/desktop.h"
#include "platform/display/disjoint.h"
#include "platform/display/headless/headless_display.h"

namespace {

using surface::Rect;

// The pixels the rectangles cover, counted one by one on a mask.
long long union_area(const std::vector<Rect>& rects, int w, int h)
{
    std::vector<bool> mask(static_cast<size_t>(w) * h);
    for (const Rect& r : rects)
        for (int y = std::max(0, r.top); y < std::min(h, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(w, r.right); ++x)
                mask[static_cast<size_t>(y) * w + x] = true;
    return std::count(mask.begin(), mask.end(), true);
}

TEST(Present, EachChangedPixelGoesOutOnce)
{
    struct Case {
        const char* name;
        std::vector<Rect> changed;
    };
    std::vector<Rect> many;   // past the surface's 32, its changes become one bounding box
    for (int i = 0; i < 40; ++i)
        many.push_back({i * 2, i, i * 2 + 3, i + 3});
    const Case cases[] = {
        {"apart", {{0, 0, 4, 4}, {10, 10, 12, 20}}},
        {"overlapping, as a circle drawn over the one it erases", {{0, 0, 10, 10}, {5, 5, 15, 15}}},
        {"one inside another", {{0, 0, 20, 20}, {5, 5, 8, 8}}},
        {"a cross", {{0, 8, 40, 12}, {18, 0, 22, 40}}},
        {"the same twice", {{3, 3, 9, 9}, {3, 3, 9, 9}}},
        {"partly off the screen", {{-5, -5, 5, 5}, {60, 40, 70, 50}}},
        {"many", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::VirtualClock clock(0);
        display::HeadlessDisplay d(64, 48, clock, display::builtin_desktop());
        d.present();   // the first frame
        const uint64_t before = d.presented_bytes();
        for (const Rect& r : c.changed)
            d.screen().mark_changed(r);
        std::vector<Rect> reported = d.screen().take_changes();   // what the surface says changed
        for (const Rect& r : reported)
            d.screen().mark_changed(r);
        d.present();
        EXPECT_EQ(d.presented_bytes() - before, static_cast<uint64_t>(union_area(reported, 64, 48)) * 4);
        EXPECT_FALSE(d.screen().has_changes());
    }
}

TEST(Present, DisjointPiecesCoverExactlyTheUnion)
{
    const std::vector<Rect> rects = {{0, 0, 10, 10}, {5, 5, 15, 15}, {2, 8, 30, 9}, {7, 0, 8, 30}};
    const std::vector<Rect> pieces = display::disjoint(rects);
    EXPECT_EQ(display::covered_area(pieces), union_area(rects, 40, 40));
    EXPECT_EQ(union_area(pieces, 40, 40), union_area(rects, 40, 40)) << "the same pixels";
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_TRUE(pieces[i].intersected(pieces[j]).empty()) << i << " and " << j;
}

TEST(Present, TheDesktopIsMadeAgainAsTheScreenStarted)
{
    base::VirtualClock clock(0);
    display::HeadlessDisplay d(96, 72, clock, display::builtin_desktop());
    const std::vector<uint32_t> start = d.screen().pixels();
    std::fill(d.screen().pixels().begin(), d.screen().pixels().end(), 0u);   // the saver at work
    EXPECT_EQ(d.desktop().pixels(), start);
    EXPECT_EQ(start, display::make_desktop(96, 72).pixels());
}

}  // namespace
