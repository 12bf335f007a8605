// Pixel replication and box averaging for recorded pictures, one output row at a time, so no
// second copy of the screen is ever made.
#include "frame_scale.h"

#include <algorithm>

namespace display {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

}  // namespace

void scale_row(const surface::Surface& screen, RecordScale scale, int y, uint32_t* out)
{
    const int width = screen.width();
    if (scale.down == 1) {
        const uint32_t* in = screen.row(y / scale.up);
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < scale.up; ++i)
                *out++ = kOpaque | (in[x] & 0xFFFFFF);
        return;
    }
    const int n = scale.down;
    const int top = y * n;
    const int bottom = std::min(top + n, screen.height());
    for (int left = 0; left < width; left += n) {
        const int right = std::min(left + n, width);
        uint32_t r = 0, g = 0, b = 0;
        for (int sy = top; sy < bottom; ++sy) {
            const uint32_t* in = screen.row(sy);
            for (int sx = left; sx < right; ++sx) {
                r += (in[sx] >> 16) & 0xFF;
                g += (in[sx] >> 8) & 0xFF;
                b += in[sx] & 0xFF;
            }
        }
        const uint32_t count = static_cast<uint32_t>((bottom - top) * (right - left));
        auto mean = [count](uint32_t sum) { return (sum + count / 2) / count; };
        *out++ = kOpaque | (mean(r) << 16) | (mean(g) << 8) | mean(b);
    }
}

}  // namespace display
