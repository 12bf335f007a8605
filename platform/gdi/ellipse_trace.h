// The pixels of an ellipse outline in its box, row by row: what Ellipse draws and fills; and the
// traces kept for the small boxes the saver draws over and over.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "surface.h"

namespace gdi {

// One row of an outline: the run [x0, x1] of its left half (x0 = -1: the outline misses the
// row); the right half is its mirror, w-1-x1 .. w-1-x0. The filled ellipse's row is
// x0 .. w-1-x0.
struct EllipseRow {
    int x0 = -1;
    int x1 = -1;
    bool empty() const { return x0 < 0; }
};

// The rows of a traced box from box row `first` on.
struct EllipseTrace {
    int first = 0;
    std::vector<EllipseRow> rows;

    EllipseRow at(int y) const
    {
        const int k = y - first;
        return k >= 0 && k < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(k)] : EllipseRow{};
    }
};

// The 1-pixel outline of the ellipse inscribed in a w x h box, for the box rows of view (a
// box-relative rectangle inside the box). Within view every outline pixel and every filled
// row is exact; outside view the outline may be cut short, so it must be drawn clipped to
// view. The work is bounded by view's rows and columns, not by the box, so a huge ellipse of
// which a screenful shows costs what that screenful costs. The pixels depend on w and h
// alone and are symmetric in the box both ways, so mirrored boxes give mirrored pixels.
// Boxes up to 2^19 pixels on a side.
void trace_ellipse(int w, int h, const Rect& view, EllipseTrace& out);
inline void trace_ellipse(int w, int h, EllipseTrace& out) { trace_ellipse(w, h, Rect{0, 0, w, h}, out); }

// The saver draws circles of every size from 2x2 to 64x64, two sizes a tick (the one it
// erases and the one it draws) out of a cycle of sixty, so every box up to 64x64 keeps its
// trace once made: an outline depends on nothing but its box size. An entry also keeps the
// outline as pixel offsets from the box corner for one row stride, so an outline on a box
// that one clip rectangle holds is a single loop of stores.
class TraceCache {
public:
    static constexpr int kSide = 64;
    struct Entry {
        EllipseTrace trace;
        size_t stride = 0;
        std::vector<size_t> offsets;
    };

    // nullptr for a box larger than the cache keeps.
    Entry* find(int w, int h)
    {
        if (w > kSide || h > kSide)
            return nullptr;
        std::unique_ptr<Entry>& e = m_entries[static_cast<size_t>((h - 1) * kSide + (w - 1))];
        if (!e) {
            e = std::make_unique<Entry>();
            trace_ellipse(w, h, e->trace);
        }
        return e.get();
    }

    static const std::vector<size_t>& offsets(Entry& e, int w, size_t stride)
    {
        if (e.stride == stride && !e.offsets.empty())
            return e.offsets;
        e.stride = stride;
        e.offsets.clear();
        for (size_t y = 0; y < e.trace.rows.size(); ++y) {
            const EllipseRow& r = e.trace.rows[y];
            if (r.empty())
                continue;
            auto add = [&](int x0, int x1) {
                for (int x = x0; x < x1; ++x)
                    e.offsets.push_back(y * stride + static_cast<size_t>(x));
            };
            const int right0 = w - 1 - r.x1;
            if (right0 <= r.x1 + 1) {
                add(r.x0, w - r.x0);
            } else {
                add(r.x0, r.x1 + 1);
                add(right0, w - r.x0);
            }
        }
        return e.offsets;
    }

private:
    std::array<std::unique_ptr<Entry>, kSide * kSide> m_entries;
};

}  // namespace gdi
