// Desktop pictures: any file is refused with a message naming it, or read within the size cap
// as XRGB pixels.
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/display/png.h"

// Passes each input to the picture reader through one scratch file, reused by every run, and
// aborts when the result breaks a check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratch_dir() + "/desktop.png";
    // The temporary stream closes as this statement ends, so the bytes are flushed before read_png
    // opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const auto picture = display::read_png(path);
    if (!picture) {
        if (picture.error().message.rfind(path, 0) != 0)
            fuzz::fail("a refusal that does not name the file");
        return 0;
    }
    // Ruling out negative sides here keeps the size_t casts below from wrapping.
    if (picture->width() <= 0 || picture->height() <= 0 || picture->width() > int(display::kMaxPictureSide) ||
        picture->height() > int(display::kMaxPictureSide))
        fuzz::fail("a picture outside the size cap");
    if (picture->pixels().size() != size_t(picture->width()) * size_t(picture->height()))
        fuzz::fail("pixels and size disagree");
    // The top byte must be zero: 0x00FFFFFF passes, 0x01000000 fails.
    for (uint32_t p : picture->pixels())
        if (p >> 24)
            fuzz::fail("a pixel with bits above XRGB");
    return 0;
}
