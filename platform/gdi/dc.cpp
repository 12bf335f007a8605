// The DC table: making, finding, moving and deleting device contexts, and the live counts.
#include "dc.h"

#include <utility>

#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/handle_table.h"
#include "state.h"

namespace gdi {

namespace {

// Device contexts live in a handle table inside the shared GDI state, and the other functions
// reach them through it. A DC counts as a holder of its selected objects from creation until
// deletion, so each hold taken must be given back once. The drawable area is cut to the surface's
// bounds whenever it is set, and the clip is derived from it afterwards.
kernel::HandleTable<Dc, kernel::HandleKind::Dc>& dc_table() { return state().dcs; }

}  // namespace

void hold_objects(const Dc& state, int delta)
{
    add_selection(state.pen, delta);
    add_selection(state.brush, delta);
    add_selection(state.font, delta);
    if (state.bitmap)
        add_selection(state.bitmap, delta);
}

HDC create_dc(Surface* surface, Point origin, Region visible, HWND owner)
{
    auto dc = std::make_unique<Dc>();
    dc->surface = surface;
    dc->origin = origin;
    dc->visible = std::move(visible);
    if (surface)
        dc->visible.intersect(surface->bounds());
    // A new DC has no clip region, so its clip is simply the visible area.
    dc->clip = dc->visible;
    dc->owner = owner;
    dc->pen = stock_object(BLACK_PEN);
    dc->brush = stock_object(WHITE_BRUSH);
    dc->font = stock_object(SYSTEM_FONT);
    HDC h = dc_table().add(std::move(dc));
    if (h)   // a full table made no DC to hold anything
        hold_objects(*find_dc(h), 1);
    return h;
}

bool delete_dc(HDC hdc)
{
    Dc* dc = find_dc(hdc);
    if (!dc)
        return false;
    // Released before the removal, while dc is still valid; each saved state holds its own
    // selections and gives them back separately.
    hold_objects(*dc, -1);
    for (const Dc& s : dc->saved)
        hold_objects(s, -1);
    return dc_table().remove(hdc);
}

Dc* find_dc(HDC hdc) { return dc_table().find(hdc); }

void set_dc_visible(HDC hdc, Point origin, Region visible)
{
    Dc* dc = find_dc(hdc);
    if (!dc)
        return;
    dc->origin = origin;
    dc->visible = std::move(visible);
    if (dc->surface)
        dc->visible.intersect(dc->surface->bounds());
    // Must follow both assignments: the clip region is in device coordinates and is shifted by the
    // new origin before it narrows the new visible area.
    update_clip(*dc);
}

size_t live_dcs() { return dc_table().live_count(); }
size_t live_gdi_objects() { return live_objects(); }

}  // namespace gdi
