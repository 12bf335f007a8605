// Icon files: any bytes decode into images whose pixels match their size, or fail with an
// error at the script line that named the file.
#include <string>

#include "diagnostics.h"
#include "fuzz/fuzz_input.h"
#include "ico_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        for (const kernel::IconImage& image : rc::decode_ico(bytes, "f.ico", "f.rc", 7))
            if (image.width <= 0 || image.height <= 0 ||
                image.argb.size() != size_t(image.width) * size_t(image.height))
                fuzz::fail("an image whose pixels do not fill it");
    } catch (const rc::Error& e) {
        if (e.file() != "f.rc" || e.line() != 7)
            fuzz::fail("an error away from the line that named the icon");
    }
    return 0;
}
