// Surfaces: 32-bit XRGB pixel buffers that GDI draws into and displays show, with the
// rectangles changed since the display last showed them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "platform/surface/geometry.h"

namespace surface {

// Where a surface's pixels live: the heap, unless a display hands out memory it can show
// straight from (a segment shared with an X server), so presenting copies nothing.
class PixelMemory {
public:
    virtual ~PixelMemory() = default;
    virtual uint32_t* data() = 0;
};

// Makes zero-filled memory for this many pixels; nullptr when it cannot, and the heap is used.
using PixelSource = std::function<std::unique_ptr<PixelMemory>(size_t pixels)>;

// A view of a surface's pixels that compares and copies out like the vector it used to be.
class Pixels : public std::span<uint32_t> {
public:
    using std::span<uint32_t>::span;
    Pixels(std::span<uint32_t> s) : std::span<uint32_t>(s) {}
    Pixels(const Pixels&) = default;
    // Assigning a view would only rebind it: copy pixels with std::copy.
    Pixels& operator=(const Pixels&) = delete;
    operator std::vector<uint32_t>() const { return {begin(), end()}; }
    // std::equal, not std::ranges::equal: the browser build's C++ library has no ranges algorithms.
    friend bool operator==(Pixels a, Pixels b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
    friend bool operator==(Pixels a, const std::vector<uint32_t>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }
    // A copy lives on the heap, whatever memory the original came from.
    Surface(const Surface& other) : m_damage(other.m_damage) { copy_pixels(other); }
    Surface& operator=(const Surface& other)
    {
        if (this != &other) {
            copy_pixels(other);
            m_damage = other.m_damage;
        }
        return *this;
    }
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    // Where the pixels of later resizes come from (none: the heap).
    void use_memory(PixelSource source) { m_source = std::move(source); }
    const PixelSource& memory_source() const { return m_source; }

    // New memory of the size, every pixel fill; memory fresh from the system is already zero,
    // so a black start writes nothing.
    void resize(int width, int height, uint32_t fill = 0)
    {
        m_width = width < 0 ? 0 : width;
        m_height = height < 0 ? 0 : height;
        allocate();
        if (fill != 0)
            std::fill_n(m_data, pixel_count(), fill);
        m_damage.clear();
        mark_changed(bounds());
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    uint32_t* row(int y) { return m_data + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint32_t* row(int y) const { return m_data + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void set_pixel(int x, int y, uint32_t p) { row(y)[x] = p; }
    Pixels pixels() const { return {m_data, pixel_count()}; }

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
    // Rows start on cache lines, so copies and fills of whole rows never split a store; calloc,
    // since a large block comes straight from the system, zero without being written.
    class HeapMemory final : public PixelMemory {
    public:
        explicit HeapMemory(size_t pixels) : m_block(std::calloc(std::max<size_t>(pixels, 1) * 4 + kLine, 1))
        {
            if (!m_block)
                throw std::bad_alloc();
            const auto at = reinterpret_cast<uintptr_t>(m_block);
            m_data = reinterpret_cast<uint32_t*>((at + kLine - 1) / kLine * kLine);
        }
        ~HeapMemory() override { std::free(m_block); }
        HeapMemory(const HeapMemory&) = delete;
        HeapMemory& operator=(const HeapMemory&) = delete;
        uint32_t* data() override { return m_data; }

    private:
        static constexpr uintptr_t kLine = 64;
        void* m_block;
        uint32_t* m_data;
    };

    size_t pixel_count() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }
    void allocate()
    {
        m_memory.reset();   // the old block goes first: a screen never needs two at once
        if (m_source)
            m_memory = m_source(pixel_count());
        if (!m_memory)
            m_memory = std::make_unique<HeapMemory>(pixel_count());
        m_data = m_memory->data();
    }
    void copy_pixels(const Surface& other)
    {
        m_width = other.m_width;
        m_height = other.m_height;
        m_memory = std::make_unique<HeapMemory>(pixel_count());
        m_data = m_memory->data();
        std::copy_n(other.m_data, pixel_count(), m_data);
    }

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<PixelMemory> m_memory;
    uint32_t* m_data = nullptr;
    PixelSource m_source;
    std::vector<Rect> m_damage;
};

}  // namespace surface
