// A small surface with a DC over it, and pixel helpers for the GDI tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/api/windows.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"

namespace gdi_test {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

class Canvas {
public:
    Canvas(int w, int h, uint32_t fill = kWhite) : m_surface(w, h, fill)
    {
        m_surface.take_changes();
        m_dc = gdi::create_dc(&m_surface, {0, 0}, gdi::Region(m_surface.bounds()), 0);
    }
    ~Canvas() { gdi::delete_dc(m_dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    gdi::Surface& surface() { return m_surface; }
    uint32_t at(int x, int y) const { return m_surface.pixel(x, y); }
    void clear(uint32_t c)
    {
        std::fill(m_surface.pixels().begin(), m_surface.pixels().end(), c);
    }
    // Bounding box of the pixels that are not c; empty when none.
    gdi::Rect extent_not(uint32_t c) const
    {
        gdi::Rect r;
        for (int y = 0; y < m_surface.height(); ++y)
            for (int x = 0; x < m_surface.width(); ++x)
                if (m_surface.pixel(x, y) != c)
                    r = r.united({x, y, x + 1, y + 1});
        return r;
    }
    int count(uint32_t c) const
    {
        int n = 0;
        for (uint32_t p : m_surface.pixels())
            n += p == c;
        return n;
    }
    // Rows as text, '#' where the pixel is c, '.' elsewhere: readable in a failure message.
    std::string picture(uint32_t c) const
    {
        std::string out;
        for (int y = 0; y < m_surface.height(); ++y) {
            for (int x = 0; x < m_surface.width(); ++x)
                out += m_surface.pixel(x, y) == c ? '#' : '.';
            out += '\n';
        }
        return out;
    }

private:
    gdi::Surface m_surface;
    HDC m_dc = 0;
};

inline RECT rect(int l, int t, int r, int b)
{
    return {static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

}  // namespace gdi_test
