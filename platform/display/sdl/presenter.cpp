// Scaled copies of screen bands, into one reused buffer or memory the caller hands over.
#include "presenter.h"

#include <algorithm>

namespace display {

int ScaledBands::band_rows(int width, size_t pixels) const
{
    // A screen row takes width * scale * scale window pixels: 1920 wide at scale 2 is 7680, so
    // 65536 pixels give 8 rows. The 1 guards the division against zero width.
    const size_t row_pixels = static_cast<size_t>(std::max(1, width * m_scale * m_scale));
    // With 0 rows the loop in each() would never advance.
    return static_cast<int>(std::clamp<size_t>(pixels / row_pixels, 1, 1 << 20));
}

void ScaledBands::copy_scaled(const surface::Surface& screen, const surface::Rect& band, uint32_t* out) const
{
    const int out_width = band.width() * m_scale;
    for (int y = band.top; y < band.bottom; ++y) {
        const uint32_t* in = screen.row(y) + band.left;
        if (m_scale == 1) {
            out = std::copy_n(in, band.width(), out);
            continue;
        }
        uint32_t* first = out;
        for (int x = 0; x < band.width(); ++x)
            out = std::fill_n(out, m_scale, in[x]);
        // The widened row at first is already one of the scale copies.
        for (int k = 1; k < m_scale; ++k)
            out = std::copy_n(first, out_width, out);
    }
}

}  // namespace display
