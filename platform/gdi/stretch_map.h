// StretchBlt's axes: which source pixels land on each destination pixel, the order in
// which a stretch within one surface writes its rows, and its columns as runs to copy.
#pragma once

#include <vector>

#include "transfer.h"

namespace gdi {

// For each destination pixel of one axis (surface coordinates), the source pixels [lo, hi)
// that land on it (surface coordinates; empty: none, the pixel stays). Shrinking, source step
// j goes to destination step floor(((2j + 1)·D − 1) / 2S), so a tie goes to the lower one, and
// a destination of one pixel takes steps 0 .. S-2;
// enlarging, destination step k takes source step floor((2k + 1)·S / 2D). Only source pixels
// in [avail_lo, avail_hi) count; keep_first (COLORONCOLOR) keeps the first of each group.
class StretchMap {
public:
    void build(const TransferAxis& a, int avail_lo, int avail_hi, bool keep_first);
    int lo(int p) const { return m_lo[static_cast<size_t>(p - m_first)]; }
    int hi(int p) const { return m_hi[static_cast<size_t>(p - m_first)]; }

private:
    int m_first = 0;   // the axis's first destination pixel
    std::vector<int> m_lo;
    std::vector<int> m_hi;
};

// For a stretch within one surface that neither mirrors nor enlarges its rows: writing the
// destination steps from the pivot to the last and then from the pivot - 1 down to the first
// reads every source row before it is overwritten; a step whose own row is one of its source
// rows must set that row aside before writing it.
int in_place_pivot(const TransferAxis& rows);

// The columns of a stretch: each destination column from `first` on takes one source column
// (counted from the first available one), and the few that merge a group also take the rest
// of it, listed by destination column. A shrink by a little (the intro's 64 pixels of 1920)
// is then a copy of long runs, or of single pixels where the runs are short, with a sparse
// fix-up.
struct ColumnMap {
    struct Extra {
        int dest;
        int src;
    };
    struct Run {   // count columns from dest taking source columns src, src + 1, ...
        int dest;
        int src;
        int count;
    };
    int first = 0;
    std::vector<int> src;
    std::vector<Extra> extras;
    std::vector<Run> runs;

    void build(const StretchMap& xs, int lo, int hi, int src_base)
    {
        src.clear();
        extras.clear();
        runs.clear();
        first = hi;
        for (int c = lo; c < hi; ++c) {
            const int a = xs.lo(c), b = xs.hi(c);
            if (a >= b)
                continue;   // no source pixel: the destination stays (only ever at the ends)
            if (src.empty())
                first = c;
            src.push_back(a - src_base);
            for (int k = a + 1; k < b; ++k)
                extras.push_back({c, k - src_base});
            if (!runs.empty() && runs.back().src + runs.back().count == a - src_base)
                ++runs.back().count;
            else
                runs.push_back({c, a - src_base, 1});
        }
    }
    int end() const { return first + static_cast<int>(src.size()); }
    // Runs of 16 pixels or more on average copy faster than pixel by pixel.
    bool copies_runs() const { return runs.size() * 16 <= src.size(); }
};

}  // namespace gdi
