// Memory DCs: CreateCompatibleDC and DeleteDC; they draw on the bitmap selected into them.
#include "device.h"
#include "objects.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    kernel::ApiCall call("CreateCompatibleDC", kernel::Hnd{hdc});
    if (call.fail() || (hdc != 0 && !gdi::find_dc(hdc)))
        return call.ret_handle(HDC{0});
    HBITMAP bitmap = gdi::stock_bitmap();
    gdi::BitmapObject* bm = gdi::find_bitmap(bitmap);
    HDC mem = gdi::create_dc(&bm->surface, {0, 0}, gdi::Region(bm->surface.bounds()), 0);
    if (gdi::Dc* dc = gdi::find_dc(mem)) {
        dc->is_memory = true;
        dc->bitmap = bitmap;
        gdi::add_selection(bitmap, 1);
    }
    return call.ret_handle(mem);
}

// Only DCs made by CreateCompatibleDC: a window's DC goes back through ReleaseDC.
BOOL WINAPI DeleteDC(HDC hdc)
{
    kernel::ApiCall call("DeleteDC", kernel::Hnd{hdc});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc || !dc->is_memory)
        return call.ret(FALSE);
    return call.ret(gdi::delete_dc(hdc) ? TRUE : FALSE);
}
