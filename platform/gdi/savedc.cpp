// SaveDC and RestoreDC: a stack of a DC's attributes and selected objects.
#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

int WINAPI SaveDC(HDC hdc)
{
    kernel::ApiCall call("SaveDC", kernel::Hnd{hdc});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(0);
    gdi::Dc state = *dc;
    state.saved.clear();
    gdi::hold_objects(state, 1);   // a saved object is still in use: it comes back on RestoreDC
    dc->saved.push_back(std::move(state));
    return call.ret(static_cast<int>(dc->saved.size()));
}

BOOL WINAPI RestoreDC(HDC hdc, int saved)
{
    kernel::ApiCall call("RestoreDC", kernel::Hnd{hdc}, saved);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(FALSE);
    int depth = static_cast<int>(dc->saved.size());
    int level = saved < 0 ? depth + 1 + saved : saved;   // -1: the latest
    if (level < 1 || level > depth)
        return call.ret(FALSE);
    std::vector<gdi::Dc> stack = std::move(dc->saved);
    gdi::Dc state = std::move(stack[static_cast<size_t>(level - 1)]);
    for (size_t i = static_cast<size_t>(level); i < stack.size(); ++i)
        gdi::hold_objects(stack[i], -1);
    stack.resize(static_cast<size_t>(level - 1));
    gdi::hold_objects(*dc, -1);

    // Where the DC draws belongs to its window (USER moves it), not to the saved state;
    // a memory DC follows the bitmap it gets back.
    state.surface = dc->surface;
    state.origin = dc->origin;
    state.visible = dc->visible;
    state.owner = dc->owner;
    state.is_memory = dc->is_memory;
    if (state.is_memory) {
        if (gdi::BitmapObject* bm = gdi::find_bitmap(state.bitmap)) {
            state.surface = &bm->surface;
            state.visible = gdi::Region(bm->surface.bounds());
        }
    }
    state.saved = std::move(stack);
    *dc = std::move(state);
    gdi::update_clip(*dc);
    return call.ret(TRUE);
}
