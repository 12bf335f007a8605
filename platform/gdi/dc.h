// Device contexts: what a DC holds and the calls by which USER makes and clips them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/api/windef.h"
#include "recycled.h"
#include "region.h"
#include "surface.h"

namespace gdi {

struct Dc : Recycled<Dc> {
    Surface* surface = nullptr;   // not owned: the screen, a window's surface, or a memory bitmap
    Point origin;                 // device (0,0) in surface coordinates: a window's client corner
    Region visible;               // surface coordinates: where this DC may draw at all
    Region clip;                  // surface coordinates: visible narrowed by SelectClipRgn & co.
    bool has_clip_region = false; // the application selected a clip region
    Region clip_region;           // device coordinates: that region, while has_clip_region

    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;           // memory DCs only
    COLORREF text_colour = 0x000000;
    COLORREF bk_colour = 0xFFFFFF;
    int bk_mode = 2;              // OPAQUE
    int rop2 = 13;                // R2_COPYPEN
    int stretch_mode = 1;         // BLACKONWHITE
    int poly_fill_mode = 1;       // ALTERNATE
    Point current_position;       // MoveTo, logical units

    int map_mode = 1;             // MM_TEXT
    Point window_org;
    Point window_ext{1, 1};
    Point viewport_org;
    Point viewport_ext{1, 1};

    bool is_memory = false;       // CreateCompatibleDC
    HWND owner = 0;               // window a USER DC belongs to, 0 otherwise

    std::vector<Dc> saved;        // SaveDC states, newest last
};

// A DC with default attributes that draws on surface; origin and visible as in Dc.
HDC create_dc(Surface* surface, Point origin, Region visible, HWND owner);
bool delete_dc(HDC hdc);
Dc* find_dc(HDC hdc);
// USER moves a DC when its window moves or the windows above it change.
void set_dc_visible(HDC hdc, Point origin, Region visible);
// Live objects, for the tests that prove nothing leaks: DCs, pens, brushes, fonts, bitmaps,
// regions; stock objects are not counted.
size_t live_dcs();
size_t live_gdi_objects();

// Logical to device (surface offset not applied) by the DC's mapping mode.
Point to_device(const Dc& dc, Point logical);
Point to_logical(const Dc& dc, Point device);

}  // namespace gdi
