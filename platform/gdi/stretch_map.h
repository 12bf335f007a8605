// StretchBlt's axes: which source pixels land on each destination pixel, and the order in
// which a stretch within one surface writes its rows.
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

}  // namespace gdi
