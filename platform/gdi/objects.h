// Drawing objects behind HPEN, HBRUSH, HFONT, HBITMAP and HRGN: what each holds and how the rest
// of the platform finds them by handle.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/api/wingdi.h"
#include "recycled.h"
#include "region.h"
#include "surface.h"

namespace gdi {

struct PenObject : Recycled<PenObject> {
    LOGPEN log{};
    bool stock = false;
    int selections = 0;   // DCs (and their SaveDC states) that hold it
};

struct BrushObject : Recycled<BrushObject> {
    LOGBRUSH log{};
    bool stock = false;
    int selections = 0;
};

struct FontObject {
    LOGFONT log{};
    bool stock = false;
    int selections = 0;
};

struct BitmapObject {
    Surface surface;
    int bits_pixel = 32;   // as created; the pixels are always kept as XRGB
    bool stock = false;    // the 1x1 bitmap every new memory DC starts with
    int selections = 0;
};

struct RegionObject {
    Region region;   // device coordinates
};
// NULLREGION, SIMPLEREGION or COMPLEXREGION: what the region calls report.
int region_kind(const Region& r);

// nullptr for a stale handle or one of another kind.
PenObject* find_pen(HPEN pen);
BrushObject* find_brush(HBRUSH brush);
FontObject* find_font_object(HFONT font);
BitmapObject* find_bitmap(HBITMAP bitmap);
RegionObject* find_region(HRGN region);
// The LOGFONT a font handle was made from (stock fonts included): what text rendering reads.
const LOGFONT* find_font(HFONT font);

// The stock object of that index (WHITE_BRUSH ... SYSTEM_FIXED_FONT), 0 for an unused index.
HGDIOBJ stock_object(int index);
// The 1x1 bitmap selected into a memory DC while it holds no bitmap of the application's.
HBITMAP stock_bitmap();

// A DC starts or stops holding obj (select, deselect, SaveDC, DeleteDC); a selected object
// cannot be deleted.
void add_selection(HGDIOBJ obj, int delta);
// Table entries for the files that make regions and bitmaps.
HRGN add_region(Region region);
HBITMAP add_bitmap(std::unique_ptr<BitmapObject> bitmap);

// Pens, brushes, fonts, bitmaps and regions of the application; stock objects not counted.
size_t live_objects();

}  // namespace gdi
