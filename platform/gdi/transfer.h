// Block transfers: the set-up BitBlt, PatBlt and StretchBlt share, from the handles to the
// clipped pieces of the destination.
#pragma once

#include <cstdlib>
#include <optional>
#include <span>

#include "dc.h"
#include "device.h"
#include "paint.h"
#include "rop.h"

namespace gdi {

// One axis of a transfer in surface pixels: the destination runs from its origin pixel dest0
// over |dest_n| pixels in the direction of dest_n's sign, the source from src0 over |src_n|.
// So a negative extent covers origin + extent + 1 .. origin, and opposite signs mirror.
struct TransferAxis {
    int dest0 = 0;
    int dest_n = 0;
    int src0 = 0;
    int src_n = 0;

    int dest_lo() const { return extent_low(dest0, dest_n); }
    int dest_hi() const { return dest_lo() + std::abs(dest_n); }
    int src_lo() const { return extent_low(src0, src_n); }
    int src_hi() const { return src_lo() + std::abs(src_n); }
};

struct Transfer {
    Dc* dest = nullptr;
    Dc* src = nullptr;   // null when the raster op does not read the source
    Rop3 rop;
    TransferAxis x;
    TransferAxis y;

    Rect dest_rect() const { return {x.dest_lo(), y.dest_lo(), x.dest_hi(), y.dest_hi()}; }
    Rect src_rect() const { return {x.src_lo(), y.src_lo(), x.src_hi(), y.src_hi()}; }
};

// The checks and the mapping of every block transfer. nullopt: the call fails (a stale or
// missing destination, a source op without a source DC, a stale source handle). The source
// extent is mapped by the source DC; without one (BitBlt) it is the destination's, in pixels.
std::optional<Transfer> start_transfer(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys,
                                       std::optional<Point> src_extent, DWORD rop);

// A transfer whose op does not read the source: the brush and the destination.
void pattern_transfer(const Transfer& t);

// The parts of r inside the destination's clip. The span lives until the next call.
std::span<Rect> clipped_pieces(const Dc& dc, const Rect& r);

}  // namespace gdi
