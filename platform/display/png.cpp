// PNG through libpng's simplified interface, whose errors come back as messages, not longjmps
// across our frames.
#include "png.h"

#include <bit>
#include <cstring>
#include <png.h>
#include <vector>

namespace display {

base::Result<void> write_png(const surface::Surface& surface, const std::string& path)
{
    if (surface.width() <= 0 || surface.height() <= 0)
        return base::Error{path + ": cannot write an empty picture"};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;

    std::vector<png_byte> rgb(static_cast<size_t>(surface.width()) * static_cast<size_t>(surface.height()) * 3);
    png_byte* out = rgb.data();
    for (uint32_t p : surface.pixels()) {
        *out++ = static_cast<png_byte>(p >> 16);
        *out++ = static_cast<png_byte>(p >> 8);
        *out++ = static_cast<png_byte>(p);
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        base::Error error{path + ": " + (image.message[0] ? image.message : "cannot write PNG")};
        png_image_free(&image);
        return error;
    }
    return {};
}

base::Result<surface::Surface> read_png(const std::string& path)
{
    base::Error error;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error.message = path + ": " + (image.message[0] ? image.message : "not a readable PNG file");
        png_image_free(&image);
        return error;
    }
    // Decided on the header alone: a few kilobytes can claim a picture of gigabytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        error.message = path + ": the picture is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                "; at most " + std::to_string(kMaxPictureSide) + " pixels each way are shown";
        png_image_free(&image);
        return error;
    }
    // Decoded straight into the surface: bytes B, G, R, A in memory are an XRGB pixel with
    // alpha in the top byte, which the compositing below turns to zero.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    surface::Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, surface.pixels().data(), 0, nullptr)) {
        error.message = path + ": " + (image.message[0] ? image.message : "damaged PNG data");
        png_image_free(&image);
        return error;
    }
    for (uint32_t& p : surface.pixels()) {
        const unsigned a = p >> 24;
        auto over_black = [a](unsigned c) { return (c * a + 127) / 255; };
        p = (over_black((p >> 16) & 0xFF) << 16) | (over_black((p >> 8) & 0xFF) << 8) | over_black(p & 0xFF);
    }
    return surface;
}

}  // namespace display
