// Surfaces: 32-bit XRGB pixel buffers that GDI draws into and displays show, with the
// rectangles changed since the display last showed them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface/geometry.h"

namespace surface {

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }

    void resize(int width, int height, uint32_t fill = 0)
    {
        m_width = width < 0 ? 0 : width;
        m_height = height < 0 ? 0 : height;
        m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
        m_damage.clear();
        mark_changed(bounds());
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    uint32_t* row(int y) { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint32_t* row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void set_pixel(int x, int y, uint32_t p) { row(y)[x] = p; }
    std::vector<uint32_t>& pixels() { return m_pixels; }
    const std::vector<uint32_t>& pixels() const { return m_pixels; }

    // Every drawing operation reports the area it touched, so a display presents only that.
    void mark_changed(const Rect& r)
    {
        Rect c = r.intersected(bounds());
        if (c.empty())
            return;
        for (Rect& d : m_damage)
            if (d.contains(c))
                return;
        if (m_damage.size() >= 32) {   // past this many, one bounding box is cheaper to show
            Rect all = c;
            for (const Rect& d : m_damage)
                all = all.united(d);
            m_damage.assign(1, all);
            return;
        }
        m_damage.push_back(c);
    }
    std::vector<Rect> take_changes()
    {
        // A copy, so the list keeps its room: drawing the next frame then marks without allocating.
        std::vector<Rect> out(m_damage.begin(), m_damage.end());
        m_damage.clear();
        return out;
    }
    bool has_changes() const { return !m_damage.empty(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<Rect> m_damage;
};

}  // namespace surface
