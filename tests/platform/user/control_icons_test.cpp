// The standard icons and drawing an icon with its transparent parts.
#include <gtest/gtest.h>

#include <set>

#include "platform/api/winuser.h"
#include "platform/kernel/module_image.h"
#include "platform/user/icons.h"
#include "platform/user/painter.h"

namespace {

// Checks icons by their pixels, which are 0xAARRGGBB with the alpha in the top byte. Counting
// exact matches of one colour lets a test ask for a minimum area of black, red, white or yellow
// instead of comparing whole pictures. Standard and module icons both come as handles, which
// find_icon turns into the object that Painter draws.
int count(const user::IconObject& icon, uint32_t argb)
{
    int n = 0;
    for (uint32_t p : icon.argb)
        n += p == argb;
    return n;
}

}  // namespace

TEST(ControlIcons, StandardIconsAreSharedDistinctPictures)
{
    const WORD ids[] = {IDI_APPLICATION_ID, IDI_HAND_ID, IDI_QUESTION_ID, IDI_EXCLAMATION_ID, IDI_ASTERISK_ID};
    std::set<std::vector<uint32_t>> pictures;
    for (WORD id : ids) {
        SCOPED_TRACE(id);
        const HICON h = user::standard_icon(id);
        ASSERT_NE(h, 0);
        EXPECT_EQ(user::standard_icon(id), h);
        const user::IconObject* icon = user::find_icon(h);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
        EXPECT_EQ(icon->argb[0] >> 24, 0u);   // corners are see-through
        EXPECT_GT(count(*icon, 0xFF000000), 20);
        pictures.insert(icon->argb);
    }
    EXPECT_EQ(pictures.size(), std::size(ids));
    EXPECT_EQ(user::standard_icon(123), 0);
    EXPECT_EQ(user::live_icons(), 0u);

}

// The 3.1 designs: the stop icon is a red octagonal sign, so its sides are flat (a wide top
// row, diagonals cut straight); the other three are round signs, narrow at the top.
TEST(ControlIcons, TheStopSignIsAnOctagonAndTheOthersAreRound)
{
    auto opaque_width = [](const user::IconObject& icon, int y) {
        int n = 0;
        for (int x = 0; x < 32; ++x)
            n += (icon.argb[static_cast<size_t>(y * 32 + x)] >> 24) != 0;
        return n;
    };
    const user::IconObject& stop = *user::find_icon(user::standard_icon(IDI_HAND_ID));
    EXPECT_GT(count(stop, 0xFFFF0000), 300);          // red
    EXPECT_GT(count(stop, 0xFFFFFFFF), 100);          // a white ring and lettering
    EXPECT_GE(opaque_width(stop, 0), 12);    // the flat top
    EXPECT_EQ(opaque_width(stop, 16), 32);   // the flat sides
    // The diagonals: one pixel more on each side per row, from the top edge to the sides.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(opaque_width(stop, y + 1) - opaque_width(stop, y), 2) << y;
    for (WORD id : {IDI_QUESTION_ID, IDI_EXCLAMATION_ID, IDI_ASTERISK_ID}) {
        SCOPED_TRACE(id);
        const user::IconObject& icon = *user::find_icon(user::standard_icon(id));
        EXPECT_LT(opaque_width(icon, 0), 12);
        EXPECT_GT(opaque_width(icon, 2), opaque_width(icon, 0) + 4);   // a curve, no flat edge
        for (int y = 0; y < 32; ++y) {
            EXPECT_EQ(opaque_width(icon, y), opaque_width(icon, 31 - y)) << y;   // round, not a triangle
            EXPECT_EQ(icon.argb[static_cast<size_t>(y * 32 + 16)] >> 24 != 0,
                      icon.argb[static_cast<size_t>(16 * 32 + y)] >> 24 != 0) << y;
        }
    }
    EXPECT_GT(count(*user::find_icon(user::standard_icon(IDI_EXCLAMATION_ID)), 0xFFFFFF00), 300);
}

TEST(ControlIcons, DrawingKeepsTheBackgroundWhereTheIconIsClearAndHonoursTheClip)
{
    const user::IconObject& hand = *user::find_icon(user::standard_icon(IDI_HAND_ID));
    gdi::Surface s(40, 40, 0xC0C0C0);
    // The right edge is exclusive: with the icon at x = 4, its columns 0 to 15 are drawn and
    // column 16, at x = 20, is not.
    const gdi::Region clip(gdi::Rect{0, 0, 20, 40});
    user::Painter(s, clip, {0, 0}).icon(4, 4, hand);
    EXPECT_EQ(s.pixel(4, 4), 0xC0C0C0u);                  // a transparent corner
    EXPECT_EQ(s.pixel(4 + 16, 4 + 10), 0xC0C0C0u);        // right of the clip
    EXPECT_EQ(s.pixel(4 + 8, 4 + 16), 0xFF0000u);         // the disc, left of the centre
    EXPECT_EQ(s.pixel(4 + 3, 4 + 16), 0xFF0000u);
}

TEST(ControlIcons, ModuleIconPicksTheNearestImageAndScalesIt)
{
    kernel::IconResource res;
    kernel::IconImage small{16, 16, std::vector<uint32_t>(256, 0xFF00FF00)};
    kernel::IconImage big{48, 48, std::vector<uint32_t>(48 * 48, 0xFF0000FF)};   // as near as 16x16
    big.argb[0] = 0x00000000;
    res.images = {small, big};
    const HICON h = user::module_icon(res);
    ASSERT_NE(h, 0);
    // Asking again for the same resource gives the same handle, not a second icon.
    EXPECT_EQ(user::module_icon(res), h);
    const user::IconObject& icon = *user::find_icon(h);
    EXPECT_EQ(icon.argb[0], 0u);
    // Both images are 16 away from 32, and blue shows that the larger one won. Pixel 1 is pure
    // blue beside a clear pixel 0, so scaling did not blend them.
    EXPECT_EQ(icon.argb[1], 0xFF0000FFu);
    EXPECT_EQ(user::module_icon(kernel::IconResource{}), 0);
}
