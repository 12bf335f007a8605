// Every offset and size is checked against the file before it is read: a truncated or hostile
// icon ends the build with a message, never with a read past the end.
#include "ico_decoder.h"

#include <cstdint>

#include "diagnostics.h"

namespace rc {

namespace {

// Turns the bytes of an icon file into one IconImage per directory entry. decode_ico checks the
// 6-byte header, walks the 16-byte entries and hands each image's range to decode_bitmap, which
// validates the bitmap header, works out where palette, colour rows and mask rows lie, and fills
// argb from the top row down. File bytes are read through Reader, which throws an Error on a read
// outside the file, so one bad image fails the whole icon. Reader keeps references, so the strings
// given to it must outlive it.
class Reader {
public:
    Reader(const std::string& bytes, const std::string& ico_path, const std::string& file, int line)
        : m_bytes(bytes), m_ico_path(ico_path), m_file(file), m_line(line)
    {
    }

    uint32_t u8(size_t at) const { need(at, 1); return static_cast<unsigned char>(m_bytes[at]); }
    // Values are little-endian: the bytes 28 00 read as 0x0028, which is 40.
    uint32_t u16(size_t at) const { need(at, 2); return u8(at) | (u8(at + 1) << 8); }
    uint32_t u32(size_t at) const { need(at, 4); return u16(at) | (u16(at + 2) << 16); }
    void need(size_t at, size_t count) const
    {
        // Written as a subtraction because at + count could wrap around; the first test keeps the
        // difference from going below zero.
        if (at > m_bytes.size() || count > m_bytes.size() - at)
            fail("icon file is truncated");
    }
    [[noreturn]] void fail(const std::string& what) const { throw Error(m_file, m_line, m_ico_path + ": " + what); }

private:
    const std::string& m_bytes;
    const std::string& m_ico_path;
    const std::string& m_file;
    int m_line;
};

kernel::IconImage decode_bitmap(const Reader& r, size_t base, size_t size, int dir_width, int dir_height)
{
    r.need(base, size);
    // The constant is the start of the PNG signature, 89 50 4E 47, read as a little-endian number.
    // Testing it first gives a clearer message than the header checks would.
    if (size >= 8 && r.u32(base) == 0x474E5089u)
        r.fail("PNG-compressed icon images are not supported; store the image as a bitmap");
    if (size < 40)
        r.fail("icon image too small for a bitmap header");
    uint32_t header_size = r.u32(base);
    // A longer header is allowed and skipped, since the palette starts after header_size bytes
    // rather than after 40.
    if (header_size < 40 || header_size > size)
        r.fail("bad bitmap header size " + std::to_string(header_size));
    int32_t width = static_cast<int32_t>(r.u32(base + 4));
    int32_t height2 = static_cast<int32_t>(r.u32(base + 8));
    uint32_t planes = r.u16(base + 12);
    uint32_t bpp = r.u16(base + 14);
    uint32_t compression = r.u32(base + 16);
    uint32_t colours_used = r.u32(base + 32);
    // Besides refusing odd sizes, these limits keep the row and offset arithmetic below small: at
    // most 256 pixels each way.
    if (width <= 0 || width > 256 || height2 <= 0 || height2 % 2 != 0 || height2 / 2 > 256)
        r.fail("bad icon image size " + std::to_string(width) + "x" + std::to_string(height2));
    int height = height2 / 2;   // the height counts the colour bitmap and the AND mask
    // A zero from the directory would skip the comparison, but decode_ico has already turned zero
    // into 256.
    if ((dir_width && dir_width != width) || (dir_height && dir_height != height))
        r.fail("icon directory says " + std::to_string(dir_width) + "x" + std::to_string(dir_height) +
               " but the image is " + std::to_string(width) + "x" + std::to_string(height));
    if (planes != 1)
        r.fail("icon image with " + std::to_string(planes) + " planes");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        r.fail("unsupported icon colour depth of " + std::to_string(bpp) + " bits");
    if (compression != 0)
        r.fail("compressed icon bitmaps are not supported");

    size_t palette_at = base + header_size;
    uint32_t palette_count = 0;
    if (bpp <= 8) {
        // Zero in the header means a full palette: 16 colours for 4 bits.
        palette_count = colours_used ? colours_used : (1u << bpp);
        if (palette_count > (1u << bpp))
            r.fail("icon palette of " + std::to_string(palette_count) + " colours for " + std::to_string(bpp) +
                   " bits");
    }
    size_t xor_at = palette_at + palette_count * 4;
    // Rows are padded to whole 4-byte units: 17 pixels of 24 bits are 408 bits, giving 13 units or
    // 52 bytes. The mask has one bit per pixel, so 48 pixels take 8 bytes.
    size_t xor_stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    size_t and_stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    size_t and_at = xor_at + xor_stride * static_cast<size_t>(height);
    size_t end = and_at + and_stride * static_cast<size_t>(height);
    // Reader guards only the end of the file; this keeps an image from borrowing bytes outside its
    // own entry.
    if (end > base + size)
        r.fail("icon image data runs past its directory entry");

    kernel::IconImage image;
    image.width = width;
    image.height = height;
    image.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    bool any_alpha = false;
    for (int row = 0; row < height; ++row) {
        size_t src_row = static_cast<size_t>(height - 1 - row);   // bitmaps are stored bottom-up
        size_t line = xor_at + src_row * xor_stride;
        for (int x = 0; x < width; ++x) {
            uint32_t argb;
            if (bpp <= 8) {
                // The leftmost pixel sits in the highest bits. With 4 bits and x = 3, bit is 12,
                // so byte 1 is shifted by 0 and its low half is the index; x = 2 shifts by 4 for
                // the high half.
                size_t bit = static_cast<size_t>(x) * bpp;
                uint32_t byte = r.u8(line + bit / 8);
                uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A palette may be shorter than the depth allows, and an index past it would read
                // pixel data as a colour.
                if (index >= palette_count)
                    r.fail("icon pixel uses colour " + std::to_string(index) + " beyond the palette");
                size_t p = palette_at + index * 4;
                // Palette entries are stored blue, green, red; their fourth byte is not used, and
                // the colour starts out opaque.
                argb = 0xFF000000u | (r.u8(p + 2) << 16) | (r.u8(p + 1) << 8) | r.u8(p);
            } else if (bpp == 24) {
                size_t p = line + static_cast<size_t>(x) * 3;
                argb = 0xFF000000u | (r.u8(p + 2) << 16) | (r.u8(p + 1) << 8) | r.u8(p);
            } else {
                size_t p = line + static_cast<size_t>(x) * 4;
                uint32_t a = r.u8(p + 3);
                // One nonzero alpha anywhere in the image is enough to make the mask irrelevant.
                any_alpha |= a != 0;
                argb = (a << 24) | (r.u8(p + 2) << 16) | (r.u8(p + 1) << 8) | r.u8(p);
            }
            image.argb[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)] = argb;
        }
    }
    // A 32-bit image with any alpha carries its own transparency; otherwise the AND mask decides.
    bool use_mask = !(bpp == 32 && any_alpha);
    // The mask follows the colour rows and is bottom-up as well. For a 32-bit image with alpha
    // zero throughout, this pass is what makes its visible pixels opaque.
    for (int row = 0; row < height; ++row) {
        size_t line = and_at + static_cast<size_t>(height - 1 - row) * and_stride;
        for (int x = 0; x < width; ++x) {
            uint32_t& px = image.argb[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // A set bit means transparent, highest bit first: x = 10 looks at byte 1, shifted by
            // 5.
            bool transparent = (r.u8(line + static_cast<size_t>(x) / 8) >> (7 - x % 8)) & 1;
            if (use_mask)
                px = transparent ? (px & 0x00FFFFFFu) : (px | 0xFF000000u);
        }
    }
    if (use_mask)
        for (uint32_t& px : image.argb)
            if ((px >> 24) == 0)
                px = 0;   // transparent pixels carry no colour
    return image;
}

}  // namespace

std::vector<kernel::IconImage> decode_ico(const std::string& bytes, const std::string& ico_path,
                                          const std::string& file, int line)
{
    Reader r(bytes, ico_path, file, line);
    if (bytes.size() < 6)
        r.fail("not an icon file (too short)");
    // The second word is the file type: 1 for icons, while cursor files carry 2.
    if (r.u16(0) != 0 || r.u16(2) != 1)
        r.fail("not an icon file (bad header)");
    uint32_t count = r.u16(4);
    if (count == 0)
        r.fail("icon file holds no images");
    std::vector<kernel::IconImage> images;
    for (uint32_t i = 0; i < count; ++i) {
        // Entries follow the header directly, so the second one starts at byte 22.
        size_t entry = 6 + i * 16;
        int w = static_cast<int>(r.u8(entry));
        int h = static_cast<int>(r.u8(entry + 1));
        uint32_t size = r.u32(entry + 8);
        uint32_t offset = r.u32(entry + 12);
        // The offset counts from the start of the file, not from the entry.
        r.need(offset, size);
        // A directory byte cannot hold 256, so the format writes it as 0.
        images.push_back(decode_bitmap(r, offset, size, w == 0 ? 256 : w, h == 0 ? 256 : h));
    }
    return images;
}

}  // namespace rc
