// The DC table: making, finding, moving and deleting device contexts, and the live counts.
#include "dc.h"

#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/handle_table.h"

namespace gdi {

namespace {

kernel::HandleTable<Dc, kernel::HandleKind::Dc>& dc_table()
{
    static kernel::HandleTable<Dc, kernel::HandleKind::Dc> table;
    return table;
}

void release_objects(const Dc& dc)
{
    add_selection(dc.pen, -1);
    add_selection(dc.brush, -1);
    add_selection(dc.font, -1);
    if (dc.bitmap)
        add_selection(dc.bitmap, -1);
    for (const Dc& s : dc.saved)
        release_objects(s);
}

}  // namespace

HDC create_dc(Surface* surface, Point origin, const Region& visible, HWND owner)
{
    auto dc = std::make_unique<Dc>();
    dc->surface = surface;
    dc->origin = origin;
    dc->visible = visible;
    if (surface)
        dc->visible.intersect(surface->bounds());
    dc->clip = dc->visible;
    dc->owner = owner;
    dc->pen = stock_object(BLACK_PEN);
    dc->brush = stock_object(WHITE_BRUSH);
    dc->font = stock_object(SYSTEM_FONT);
    add_selection(dc->pen, 1);
    add_selection(dc->brush, 1);
    add_selection(dc->font, 1);
    HDC h = dc_table().add(std::move(dc));
    if (!h) {
        // Table full: nothing holds the stock objects on its behalf.
        add_selection(stock_object(BLACK_PEN), -1);
        add_selection(stock_object(WHITE_BRUSH), -1);
        add_selection(stock_object(SYSTEM_FONT), -1);
    }
    return h;
}

bool delete_dc(HDC hdc)
{
    Dc* dc = find_dc(hdc);
    if (!dc)
        return false;
    release_objects(*dc);
    return dc_table().remove(hdc);
}

Dc* find_dc(HDC hdc) { return dc_table().find(hdc); }

void set_dc_visible(HDC hdc, Point origin, const Region& visible)
{
    Dc* dc = find_dc(hdc);
    if (!dc)
        return;
    dc->origin = origin;
    dc->visible = visible;
    if (dc->surface)
        dc->visible.intersect(dc->surface->bounds());
    update_clip(*dc);
}

size_t live_dcs() { return dc_table().live_count(); }
size_t live_gdi_objects() { return live_objects(); }

}  // namespace gdi
