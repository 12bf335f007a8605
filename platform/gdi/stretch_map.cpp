// StretchBlt's axis maps and the row order of a stretch within one surface.
#include "stretch_map.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

namespace {

// The destination step of source step j when s source pixels shrink to d (d <= s).
long long shrink_step(long long j, long long s, long long d) { return ((2 * j + 1) * d - 1) / (2 * s); }

}  // namespace

void StretchMap::build(const TransferAxis& a, int avail_lo, int avail_hi, bool keep_first)
{
    const int d = std::abs(a.dest_n), s = std::abs(a.src_n);
    const int ddir = a.dest_n < 0 ? -1 : 1, sdir = a.src_n < 0 ? -1 : 1;
    m_first = a.dest_lo();
    m_lo.assign(static_cast<size_t>(d), 0);
    m_hi.assign(static_cast<size_t>(d), 0);
    // Destination step k takes source steps [g0, g1): in pixels they run from the source's
    // origin in the direction of its sign, narrowed to those that exist.
    auto place = [&](int k, int g0, int g1) {
        int lo = sdir > 0 ? a.src0 + g0 : a.src0 - g1 + 1;
        int hi = sdir > 0 ? a.src0 + g1 : a.src0 - g0 + 1;
        lo = std::max(lo, avail_lo);
        hi = std::min(hi, avail_hi);
        if (lo >= hi)
            lo = hi = 0;
        else if (keep_first && sdir > 0)
            hi = lo + 1;   // the first step is the lowest pixel ...
        else if (keep_first)
            lo = hi - 1;   // ... or, running backwards, the highest
        const size_t i = static_cast<size_t>(a.dest0 + ddir * k - m_first);
        m_lo[i] = lo;
        m_hi[i] = hi;
    };
    if (d == 1 && s > 1) {
        // The one exception to the rule below: a single destination pixel leaves the last
        // source pixel out.
        place(0, 0, s - 1);
    } else if (d <= s) {
        // The step of source step j as a quotient and remainder of (2j + 1)·d − 1 by 2s: the
        // quotient rises by at most one per step since d <= s.
        long long rem = d - 1;
        int k = 0, g0 = 0;
        for (int j = 1; j < s; ++j) {
            rem += 2LL * d;
            if (rem >= 2LL * s) {
                rem -= 2LL * s;
                place(k++, g0, j);
                g0 = j;
            }
        }
        place(k, g0, s);
    } else {
        for (int k = 0; k < d; ++k) {
            const int j = static_cast<int>((2LL * k + 1) * s / (2LL * d));
            place(k, j, j + 1);
        }
    }
}

// Why the order works. Let reader(k) be the destination step that reads the source row lying
// where step k writes: -1 when that row is before the source's first step, D when it is past
// its last. Without mirroring that row is source step k + delta for a fixed delta, and a
// shrink sends consecutive source steps to the same or the next destination step, so
// reader(k) rises by at most one per step and reader(k) - k never rises: reader(k) <= k
// exactly from some pivot on. For k >= pivot, reader(k) lies in [pivot, k], since
// reader(pivot - 1) > pivot - 1: the steps that read row k's old pixels are written before
// it, going up from the pivot. For k < pivot, k < reader(k) <= reader(pivot) <= pivot: those
// steps lie between k and the pivot, all written before k when going down from pivot - 1.
// What is left is reader(k) = k, a step that reads the very row it writes.
int in_place_pivot(const TransferAxis& rows)
{
    const long long d = std::abs(rows.dest_n), s = std::abs(rows.src_n);
    const long long delta = static_cast<long long>(rows.dest0 - rows.src0) * (rows.dest_n < 0 ? -1 : 1);
    auto reader = [&](long long k) {
        const long long j = delta + k;
        return j < 0 ? -1 : j >= s ? d : shrink_step(j, s, d);
    };
    long long lo = 0, hi = d;   // the first k with reader(k) <= k
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (reader(mid) <= mid)
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<int>(lo);
}

}  // namespace gdi
