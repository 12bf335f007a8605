// PNG snapshots read back exactly; pictures of other colour types convert to XRGB; bad files fail.
#include "platform/display/png.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include "platform/display/desktop.h"

namespace {

std::string temp_file(const char* name)
{
    return (std::filesystem::temp_directory_path() / ("tess-png-" + std::to_string(getpid()) + "-" + name)).string();
}

TEST(Png, WriteThenReadGivesTheSamePixels)
{
    surface::Surface s(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s.set_pixel(x, y, static_cast<uint32_t>(x * 0x330000 + y * 0x005500 + (x ^ y) * 0x21));
    s.set_pixel(4, 2, 0xFFFFFF);
    const std::string path = temp_file("roundtrip.png");
    ASSERT_EQ(display::write_png(s, path), "");
    std::string error;
    auto back = display::read_png(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->pixels(), s.pixels());
    std::filesystem::remove(path);
}

TEST(Png, GreyWithAlphaIsCompositedOverBlack)
{
    // Two grey-alpha pixels: white opaque, white half transparent.
    const std::string path = temp_file("ga.png");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    const png_byte data[] = {255, 255, 255, 128};
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, data, 0, nullptr));
    std::string error;
    auto s = display::read_png(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->pixel(0, 0), 0xFFFFFFu);
    const uint32_t half = s->pixel(1, 0);
    EXPECT_EQ(half & 0xFF, (half >> 8) & 0xFF);
    EXPECT_GT(half & 0xFF, 0x60u);
    EXPECT_LT(half & 0xFF, 0xA0u);
    std::filesystem::remove(path);
}

TEST(Png, BadFilesAreRejectedWithAMessageNamingThem)
{
    const std::string garbage = temp_file("garbage.png");
    std::ofstream(garbage) << "this is not a picture";
    const std::string truncated = temp_file("truncated.png");
    {
        const std::string good = temp_file("good.png");
        ASSERT_EQ(display::write_png(display::make_desktop(64, 48), good), "");
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::filesystem::remove(good);
    }
    for (const std::string& path : {garbage, truncated, temp_file("does-not-exist.png")}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(display::read_png(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_NE(display::write_png(surface::Surface(2, 2), "/nonexistent-dir/x.png"), "");
    std::filesystem::remove(garbage);
    std::filesystem::remove(truncated);
}

TEST(Desktop, FillsAnySizeAndShowsMoreThanOneColour)
{
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {640, 480}, {1921, 1079}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const surface::Surface s = display::make_desktop(w, h);
        EXPECT_EQ(s.width(), w);
        EXPECT_EQ(s.height(), h);
        EXPECT_FALSE(s.has_changes());
        if (w >= 640) {
            EXPECT_EQ(s.pixel(0, 1), 0x008080u);   // teal at the edge
            const auto& p = s.pixels();
            EXPECT_NE(std::find(p.begin(), p.end(), 0x000080u), p.end()) << "an active caption";
            EXPECT_NE(std::find(p.begin(), p.end(), 0xFFFFFFu), p.end()) << "window clients";
        }
    }
}

}  // namespace
