// LoadIcon, DestroyIcon, DrawIcon and LoadCursor.

#include "platform/api/winuser.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/resources.h"
#include "gdi_view.h"
#include "icons.h"
#include "painter.h"

// Turns names and handles from the module into icons and cursors held in the tables of icons.h.
// LoadIcon takes a standard icon when the instance is 0 and otherwise looks up the module's
// resource; LoadCursor knows only standard cursors. Both return 0 when nothing matches. DrawIcon
// and DestroyIcon look the handle up again and return FALSE for an unknown one.
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name)
{
    kernel::ApiCall call("LoadIcon", kernel::Hnd{instance}, kernel::Str{name});
    if (call.fail())
        return call.ret_handle(HICON(0));
    if (!name)
        return call.ret_handle(HICON(0));
    if (instance == 0) {
        if (!IS_INTRESOURCE(name))
            return call.ret_handle(HICON(0));
        return call.ret_handle(user::standard_icon(static_cast<WORD>(reinterpret_cast<uintptr_t>(name))));
    }
    const kernel::IconResource* resource = kernel::find_icon(instance, name);
    return call.ret_handle(resource ? user::module_icon(*resource) : HICON(0));
}

// A shared icon reports TRUE though it stays, so handles that other LoadIcon callers hold go on
// working.
BOOL WINAPI DestroyIcon(HICON icon)
{
    kernel::ApiCall call("DestroyIcon", kernel::Hnd{icon});
    user::IconObject* obj = user::find_icon(icon);
    if (!obj)
        return call.ret(FALSE);
    // Shared icons belong to the platform or the module's resources and stay.
    if (!obj->shared)
        user::remove_icon(icon);
    return call.ret(TRUE);
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    kernel::ApiCall call("DrawIcon", kernel::Hnd{hdc}, x, y, kernel::Hnd{icon});
    gdi::Dc* dc = gdi::find_dc(hdc);
    const user::IconObject* obj = user::find_icon(icon);
    if (!dc || !obj)
        return call.ret(FALSE);
    // The position is in logical units and must be mapped through the DC before painting. A DC
    // that yields no painter still counts as success.
    const gdi::Point p = gdi::to_device(*dc, {x, y});
    if (std::optional<user::Painter> painter = user::Painter::from_dc(hdc))
        painter->icon(p.x, p.y, *obj);
    return call.ret(TRUE);
}

HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name)
{
    kernel::ApiCall call("LoadCursor", kernel::Hnd{instance}, kernel::Str{name});
    if (call.fail())
        return call.ret_handle(HCURSOR(0));
    // The module carries no cursor resources; only the standard cursors exist.
    if (instance != 0 || !name || !IS_INTRESOURCE(name))
        return call.ret_handle(HCURSOR(0));
    return call.ret_handle(user::standard_cursor(static_cast<WORD>(reinterpret_cast<uintptr_t>(name))));
}
