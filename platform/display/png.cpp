// PNG through libpng's simplified interface, whose errors come back as messages, not longjmps
// across our frames.
#include "png.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <unistd.h>
#include <vector>

#include "platform/base/file_access.h"

namespace display {

namespace {

// Why a read failed: libpng says only "Read Error" when the data stops, so the file's own end
// is asked first.
std::string read_failure(const png_image& image, std::FILE* file, const char* otherwise)
{
    if (std::feof(file))
        return "the PNG data ends early (the file is cut short)";
    return image.message[0] ? image.message : otherwise;
}

}  // namespace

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
    // Encoded in memory, then put in place as a whole: a link someone else planted where the
    // snapshot goes is not followed, and a reader never sees half a picture.
    auto failed = [&] {
        base::Error error{path + ": " + (image.message[0] ? image.message : "cannot write PNG")};
        png_image_free(&image);
        return error;
    };
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr))
        return failed();
    std::vector<png_byte> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
        return failed();
    return base::replace_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), size),
                              base::shared_file_mode());
}

base::Result<surface::Surface> read_png(const std::string& path)
{
    base::Error error;
    // Looked at before it is read: a FIFO would wait at the open for a writer that never comes.
    const base::Result<int> opened = base::open_regular(path);
    const int fd = opened ? *opened : -1;
    FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!file) {
        error.message = path + ": " + (fd < 0 ? opened.error().message : std::strerror(errno));
        if (fd >= 0)
            close(fd);
        return error;
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(file, &fclose);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        error.message = path + ": " + read_failure(image, file, "not a readable PNG file");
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
        error.message = path + ": " + read_failure(image, file, "damaged PNG data");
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
