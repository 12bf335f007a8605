// Rectangle lists with room for a few inline: most regions are one rectangle (a window's
// visible area, which every DC copies), and most pieces of a rectangle cut by another are few,
// and then they never allocate.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/surface/geometry.h"

namespace surface {

class RectList {
public:
    RectList() = default;
    RectList(const RectList& o) { append(o.begin(), o.end()); }
    RectList(RectList&& o) noexcept { take(std::move(o)); }
    RectList& operator=(const RectList& o)
    {
        if (this != &o) {
            clear();
            append(o.begin(), o.end());
        }
        return *this;
    }
    RectList& operator=(RectList&& o) noexcept
    {
        if (this != &o) {
            clear();
            take(std::move(o));
        }
        return *this;
    }

    Rect* begin() { return data(); }
    Rect* end() { return data() + m_size; }
    const Rect* begin() const { return data(); }
    const Rect* end() const { return data() + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Rect& operator[](size_t i) { return data()[i]; }
    const Rect& front() const { return data()[0]; }
    operator std::span<const Rect>() const { return {data(), m_size}; }

    void push_back(const Rect& r)
    {
        if (m_heap.empty() && m_size < kInline) {
            m_inline[m_size++] = r;
            return;
        }
        if (m_heap.empty())   // the inline room is full: all of it moves to the heap
            m_heap.assign(m_inline, m_inline + m_size);
        m_heap.push_back(r);
        ++m_size;
    }
    void append(const Rect* first, const Rect* last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }
    void shrink_to(size_t n)   // n <= size()
    {
        m_size = n;
        if (!m_heap.empty())
            m_heap.resize(n);
    }
    void clear() { shrink_to(0); }
    void swap(RectList& o) noexcept { std::swap(*this, o); }

private:
    static constexpr size_t kInline = 4;

    Rect* data() { return m_heap.empty() ? m_inline : m_heap.data(); }
    const Rect* data() const { return m_heap.empty() ? m_inline : m_heap.data(); }
    void take(RectList&& o)
    {
        if (o.m_heap.empty())
            append(o.m_inline, o.m_inline + o.m_size);
        else
            m_heap = std::move(o.m_heap);
        m_size = o.m_size;
        o.m_heap.clear();
        o.m_size = 0;
    }

    Rect m_inline[kInline];
    std::vector<Rect> m_heap;   // all of the rectangles once more than kInline; empty before
    size_t m_size = 0;
};

}  // namespace surface
