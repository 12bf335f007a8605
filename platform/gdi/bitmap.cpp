// Bitmap objects: CreateCompatibleBitmap and CreateBitmap, each owning a surface of pixels.
#include <cstring>

#include "dc.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace {

// Beyond this a request is a mistake rather than a picture (and would exhaust memory).
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

bool sane_size(int width, int height)
{
    return width > 0 && height > 0 && static_cast<long long>(width) * height <= kMaxPixels;
}

HBITMAP make(int width, int height, int bits_pixel)
{
    auto bm = std::make_unique<gdi::BitmapObject>();
    bm->surface.resize(width, height, 0);
    bm->surface.take_changes();
    bm->bits_pixel = bits_pixel;
    return gdi::add_bitmap(std::move(bm));
}

}  // namespace

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    kernel::ApiCall call("CreateCompatibleBitmap", kernel::Hnd{hdc}, width, height);
    if (call.fail() || !gdi::find_dc(hdc) || !sane_size(width, height))
        return call.ret_handle(HBITMAP{0});
    // Every surface here is 32-bit colour, so a compatible bitmap always is too, even for a
    // memory DC that still holds its 1x1 default bitmap.
    return call.ret_handle(make(width, height, 32));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits)
{
    kernel::ApiCall call("CreateBitmap", width, height, planes, bits_per_pixel, kernel::Ptr{bits});
    if (call.fail() || !sane_size(width, height) || planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32))
        return call.ret_handle(HBITMAP{0});
    HBITMAP h = make(width, height, bits_per_pixel);
    gdi::BitmapObject* bm = gdi::find_bitmap(h);
    if (!bm || !bits)
        return call.ret_handle(h);
    const auto* src = static_cast<const uint8_t*>(bits);
    if (bits_per_pixel == 1) {
        // Monochrome rows are padded to whole 16-bit words; a set bit is white.
        size_t stride = static_cast<size_t>((width + 15) / 16 * 2);
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = src + stride * static_cast<size_t>(y);
            uint32_t* out = bm->surface.row(y);
            for (int x = 0; x < width; ++x)
                out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0x000000;
        }
    } else {
        for (int y = 0; y < height; ++y) {
            uint32_t* out = bm->surface.row(y);
            std::memcpy(out, src + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                        static_cast<size_t>(width) * 4);
            for (int x = 0; x < width; ++x)
                out[x] &= 0xFFFFFF;
        }
    }
    return call.ret_handle(h);
}
