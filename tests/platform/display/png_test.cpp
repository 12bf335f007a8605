// PNG snapshots read back exactly; pictures of other colour types convert to XRGB; bad files fail.
#include "platform/display/png.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/display/desktop.h"
#include "tests/support/scratch_dir.h"

namespace {

// The directory is made on the first call and shared by every later one in the process, so two
// tests using the same name would use the same file.
std::string temp_file(const char* name)
{
    static const test_support::ScratchDir dir("tess-png");
    return dir.file(name);
}

TEST(Png, WriteThenReadGivesTheSamePixels)
{
    surface::Surface s(5, 3);
    // No channel carries into the next: red peaks at 4 * 0x33 = 0xCC, green at 2 * 0x55 = 0xAA,
    // blue at 6 * 0x21 = 0xC6. Pixel (3, 1) is 0x995542, so swapped channels or axes show up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s.set_pixel(x, y, static_cast<uint32_t>(x * 0x330000 + y * 0x005500 + (x ^ y) * 0x21));
    s.set_pixel(4, 2, 0xFFFFFF);
    const std::string path = temp_file("roundtrip.png");
    ASSERT_TRUE(display::write_png(s, path));
    auto back = display::read_png(path);
    ASSERT_TRUE(back) << back.error().message;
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
    // libpng's simple API wants the whole struct zeroed and the version set before the first call
    // on it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    // Two bytes a pixel, grey then alpha. The zero row stride passed below means the rows are
    // packed with no gap.
    const png_byte data[] = {255, 255, 255, 128};
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, data, 0, nullptr));
    auto s = display::read_png(path);
    ASSERT_TRUE(s) << s.error().message;
    EXPECT_EQ(s->pixel(0, 0), 0xFFFFFFu);
    const uint32_t half = s->pixel(1, 0);
    EXPECT_EQ(half & 0xFF, (half >> 8) & 0xFF);
    // 128/255 of white over black is about 0x80, and the bounds leave room for rounding. Blending
    // in linear light would give about 0xBC and fail.
    EXPECT_GT(half & 0xFF, 0x60u);
    EXPECT_LT(half & 0xFF, 0xA0u);
    std::filesystem::remove(path);
}

TEST(Png, BadFilesAreRejectedWithAMessageNamingThemAndTheReason)
{
    const std::string garbage = temp_file("garbage.png");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(garbage) << "this is not a picture";
    const std::string truncated = temp_file("truncated.png");
    {
        const std::string good = temp_file("good.png");
        ASSERT_TRUE(display::write_png(display::make_desktop(64, 48), good));
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Half the file still holds the PNG signature, so the failure has to come from the missing
        // data and not from the "Not a PNG file" check.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::filesystem::remove(good);
    }
    const std::pair<std::string, const char*> cases[] = {
        {garbage, "Not a PNG file"},
        {truncated, "ends early"},
        {temp_file("does-not-exist.png"), "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const auto picture = display::read_png(path);
        EXPECT_FALSE(picture);
        // Position 0, not merely found: the message has to begin with the path.
        EXPECT_EQ(picture.error().message.find(path), 0u) << picture.error().message;
        EXPECT_NE(picture.error().message.find(reason), std::string::npos) << picture.error().message;
    }
    const auto written = display::write_png(surface::Surface(2, 2), "/nonexistent-dir/x.png");
    EXPECT_FALSE(written);
    EXPECT_NE(written.error().message.find("/nonexistent-dir/x.png"), std::string::npos);
    std::filesystem::remove(garbage);
    std::filesystem::remove(truncated);
}

// A black one-bit grey PNG of any size in a few kilobytes: what a hostile desktop picture
// looks like. Written by hand, as libpng's simple writer makes eight bits a sample.
std::string tiny_png(uint32_t width, uint32_t height)
{
    // PNG stores its integers with the highest byte first: 8193 becomes 00 00 20 01.
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
    };
    // The length counts the data alone, while the CRC covers the type and the data but not the
    // length.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string ihdr;
    be32(ihdr, width);
    be32(ihdr, height);
    // The explicit length keeps the zero bytes; without it the string would end after the first
    // byte.
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);   // 1 bit, grey, deflate, no filter, no interlace
    // Each row is a filter byte, 0 for none, then its pixels packed eight to a byte and rounded
    // up: 8193 pixels take 1 + 1025 bytes. All zeros therefore means unfiltered black.
    const std::string raw(static_cast<size_t>(height) * (1 + (width + 7) / 8), '\0');
    // compress2 takes the buffer's capacity in size and leaves the packed length there, hence the
    // resize after it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

TEST(Png, PicturesLargerThanTheLargestScreenAreRefusedFromTheirHeader)
{
    struct Case { uint32_t width, height; bool read; };
    // Each side is tried at the limit and one past it, so a check of only one side, or one off by
    // a pixel, fails.
    const Case cases[] = {
        {8192, 1, true},
        {1, 8192, true},
        {8193, 1, false},
        {1, 8193, false},
        {16384, 16384, false},   // 33 KB on disk, 1 GiB as pixels
    };
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const std::string path = temp_file("big.png");
        std::ofstream(path, std::ios::binary) << tiny_png(c.width, c.height);
        const auto picture = display::read_png(path);
        // Removed before the checks, since a failing ASSERT_TRUE leaves the test at once.
        std::filesystem::remove(path);
        if (c.read) {
            ASSERT_TRUE(picture) << picture.error().message;
            EXPECT_EQ(picture->width(), int(c.width));
            EXPECT_EQ(picture->pixels(), std::vector<uint32_t>(size_t(c.width) * c.height, 0u));
        } else {
            EXPECT_FALSE(picture);
            EXPECT_EQ(picture.error().message, path + ": the picture is " + size + "; at most 8192 pixels each way are shown");
        }
    }
}

TEST(Desktop, FillsAnySizeAndShowsMoreThanOneColour)
{
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {640, 480}, {1921, 1079}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const surface::Surface s = display::make_desktop(w, h);
        EXPECT_EQ(s.width(), w);
        EXPECT_EQ(s.height(), h);
        EXPECT_FALSE(s.has_changes());
        // The smaller sizes are checked for their dimensions only; the colours are looked for from
        // 640 pixels wide.
        if (w >= 640) {
            EXPECT_EQ(s.pixel(0, 1), 0x008080u);   // teal at the edge
            const auto& p = s.pixels();
            EXPECT_NE(std::find(p.begin(), p.end(), 0x000080u), p.end()) << "an active caption";
            EXPECT_NE(std::find(p.begin(), p.end(), 0xFFFFFFu), p.end()) << "window clients";
        }
    }
}

// The caption's minimise and maximise boxes show their arrows: a black triangle pointing down,
// one pointing up. At 640x480 the program manager's caption runs from 57,44 to 422,64 with
// 20-pixel boxes at its right end.
TEST(Desktop, TheSizeBoxesShowTheirArrows)
{
    const surface::Surface s = display::make_desktop(640, 480);
    // The black pixels of each row of a box, inside its bevel.
    auto widths = [&](int left) {
        // Rows without black are left out, so the list holds just the triangle's row widths from
        // top to bottom, wherever it sits in the box.
        std::vector<int> out;
        for (int y = 45; y < 63; ++y) {
            int n = 0;
            for (int x = left + 1; x < left + 19; ++x)
                n += s.pixel(x, y) == 0u;
            if (n)
                out.push_back(n);
        }
        return out;
    };
    // The boxes start 40 and 20 pixels left of the caption's right end: 422 - 40 = 382 and 422 -
    // 20 = 402.
    const std::vector<int> down = widths(382), up = widths(402);
    // Stops here on an empty list, which would count as sorted and has no last element to read.
    ASSERT_GE(down.size(), 3u);
    // Read from the bottom up the widths must not shrink, as in 1, 3, 5 for a triangle pointing
    // down. The other box must hold exactly the same widths in reverse.
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << "widest at the top";
    EXPECT_EQ(down.back(), 1);
    EXPECT_EQ(up, std::vector<int>(down.rbegin(), down.rend()));
}

}  // namespace
