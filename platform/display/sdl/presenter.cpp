// Scaled copies of screen bands into one reused buffer.
#include "presenter.h"

#include <algorithm>

namespace display {

namespace {
// 256 KiB a band: big enough that a full frame is a few dozen requests, small enough that
// neither our buffer nor the X library's scratch copy adds to the process's size.
constexpr int kBandPixels = 64 * 1024;
}  // namespace

int ScaledBands::band_rows(int width) const
{
    const int row_pixels = std::max(1, width * m_scale * m_scale);
    return std::max(1, kBandPixels / row_pixels);
}

void ScaledBands::copy_scaled(const surface::Surface& screen, const surface::Rect& band)
{
    const int out_width = band.width() * m_scale;
    m_buffer.resize(static_cast<size_t>(out_width) * band.height() * m_scale);
    uint32_t* out = m_buffer.data();
    for (int y = band.top; y < band.bottom; ++y) {
        const uint32_t* in = screen.row(y) + band.left;
        if (m_scale == 1) {
            out = std::copy_n(in, band.width(), out);
            continue;
        }
        uint32_t* first = out;
        for (int x = 0; x < band.width(); ++x)
            out = std::fill_n(out, m_scale, in[x]);
        for (int k = 1; k < m_scale; ++k)
            out = std::copy_n(first, out_width, out);
    }
}

}  // namespace display
