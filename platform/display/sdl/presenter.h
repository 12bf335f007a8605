// Putting rectangles of the screen on a desktop window, each screen pixel as scale x scale
// window pixels; what the two ways of doing it share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/surface/surface.h"

namespace display {

class Presenter {
public:
    virtual ~Presenter() = default;
    // rects are screen rectangles that do not overlap. False when none of them reached the window.
    virtual bool show(const surface::Surface& screen, std::span<const surface::Rect> rects) = 0;
};

// A screen rectangle in pieces of whole rows small enough to go out through a fixed buffer,
// each copied out scaled: the buffer stays small whatever the screen's size.
class ScaledBands {
public:
    explicit ScaledBands(int scale) : m_scale(scale) {}
    int scale() const { return m_scale; }
    // Calls put(band, pixels, pitch) for each band of r, band in screen pixels, pixels the band
    // at window scale (pitch pixels a row).
    template <class Put>
    void each(const surface::Surface& screen, const surface::Rect& r, Put&& put)
    {
        const int rows = band_rows(r.width());
        for (int top = r.top; top < r.bottom; top += rows) {
            const surface::Rect band{r.left, top, r.right, std::min(r.bottom, top + rows)};
            copy_scaled(screen, band);
            put(band, m_buffer.data(), band.width() * m_scale);
        }
    }

private:
    int band_rows(int width) const;
    void copy_scaled(const surface::Surface& screen, const surface::Rect& band);

    int m_scale;
    std::vector<uint32_t> m_buffer;
};

}  // namespace display
