// GDI's state in one place: the DC and object tables and the realized fonts in one struct, and
// per thread the scratch buffers the rasteriser keeps between calls in another; one reset for
// tests.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dc.h"
#include "ellipse_trace.h"
#include "font.h"
#include "objects.h"
#include "platform/kernel/handle_table.h"
#include "stretch_map.h"

struct FT_LibraryRec_;

namespace gdi {

// Pens, brushes, fonts, bitmaps and regions, and the stock objects among them (objects.cpp).
struct ObjectTables {
    kernel::HandleTable<PenObject, kernel::HandleKind::Pen> pens;
    kernel::HandleTable<BrushObject, kernel::HandleKind::Brush> brushes;
    kernel::HandleTable<FontObject, kernel::HandleKind::Font> fonts;
    kernel::HandleTable<BitmapObject, kernel::HandleKind::Bitmap> bitmaps;
    kernel::HandleTable<RegionObject, kernel::HandleKind::Region> regions;
    HGDIOBJ stock[SYSTEM_FIXED_FONT + 1] = {};
    HBITMAP default_bitmap = 0;
    size_t stock_count = 0;

    ObjectTables();   // with the stock objects made
};

// Fonts matched to installed faces, kept for the process: a font depends on nothing but its
// description and the font files (font.cpp).
struct FontState {
    std::shared_ptr<FT_LibraryRec_> library;   // goes after the fonts made with it
    bool library_tried = false;
    std::map<std::string, std::unique_ptr<Font>> realized;   // by description
    const Font* system = nullptr;
};

struct GdiState {
    kernel::HandleTable<Dc, kernel::HandleKind::Dc> dcs;
    ObjectTables objects;
    FontState fonts;
};

namespace detail {
extern constinit std::unique_ptr<GdiState> g_state;
GdiState& first_state();
}  // namespace detail

// Inline: every handle lookup asks for it.
inline GdiState& state() { return detail::g_state ? *detail::g_state : detail::first_state(); }

// Buffers a call reuses instead of allocating, and what it learnt that the next call may use
// again: per thread, so two threads drawing never share them.
struct Scratch {
    std::vector<Rect> pieces;                 // a transfer's destination, clipped (transfer.cpp)
    std::vector<uint32_t> row_aside;          // a copied row that overlaps its source (blit.cpp)
    EllipseTrace outer, inner;                // traces of boxes the cache does not keep (ellipse.cpp)
    TraceCache traces;
    StretchMap stretch_x, stretch_y;          // stretch.cpp
    ColumnMap stretch_columns;
    std::vector<uint32_t> stretch_row, stretch_merged, stretch_aside;
    std::vector<const uint32_t*> stretch_sources;
};

namespace detail {
extern constinit thread_local std::unique_ptr<Scratch> t_scratch;
Scratch& first_scratch();
}  // namespace detail

inline Scratch& scratch() { return detail::t_scratch ? *detail::t_scratch : detail::first_scratch(); }

// Every DC and object gone and the stock objects made again, this thread's scratch emptied; the
// realized fonts stay.
void reset_for_tests();

}  // namespace gdi
