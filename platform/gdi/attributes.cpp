// DC attributes: colours, background mode, raster and stretch modes, fill mode, pen position.
#include "dc.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

namespace {

// Reads and swaps single fields of a DC for the exported calls. Each setter passes set_attr a
// pointer to its field and whether the value is acceptable; the old value comes back, so a caller
// can restore it later. Getters go through get_attr, except GetCurrentPosition, which packs two
// numbers itself. A failed call or an unknown DC changes nothing.
template <class T>
T set_attr(kernel::ApiName name, HDC hdc, T value, T gdi::Dc::*field, bool valid, T failure)
{
    kernel::ApiCall call(name, kernel::Hnd{hdc}, value);
    gdi::Dc* dc = gdi::find_dc(hdc);
    // A refused value leaves the field alone: SetBkMode with 7 returns 0 and the old mode stays.
    if (call.fail() || !dc || !valid)
        return call.ret(failure);
    T previous = dc->*field;
    dc->*field = value;
    return call.ret(previous);
}

template <class T>
T get_attr(kernel::ApiName name, HDC hdc, T gdi::Dc::*field, T failure)
{
    kernel::ApiCall call(name, kernel::Hnd{hdc});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(failure);
    return call.ret(dc->*field);
}

// Bit 31 lies outside the 24 bits the setters store, so a failure cannot pass for a previous
// colour.
constexpr COLORREF kInvalidColour = 0x80000000;   // what a failed colour call returns

}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF colour)
{
    // The top byte is dropped before storing: 0x01123456 is kept as 0x123456.
    return set_attr<COLORREF>("SetTextColor", hdc, colour & 0xFFFFFF, &gdi::Dc::text_colour, true, kInvalidColour);
}
COLORREF WINAPI GetTextColor(HDC hdc) { return get_attr<COLORREF>("GetTextColor", hdc, &gdi::Dc::text_colour, 0); }
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF colour)
{
    return set_attr<COLORREF>("SetBkColor", hdc, colour & 0xFFFFFF, &gdi::Dc::bk_colour, true, kInvalidColour);
}
COLORREF WINAPI GetBkColor(HDC hdc) { return get_attr<COLORREF>("GetBkColor", hdc, &gdi::Dc::bk_colour, 0); }
int WINAPI SetBkMode(HDC hdc, int mode)
{
    return set_attr<int>("SetBkMode", hdc, mode, &gdi::Dc::bk_mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int WINAPI GetBkMode(HDC hdc) { return get_attr<int>("GetBkMode", hdc, &gdi::Dc::bk_mode, 0); }
int WINAPI SetROP2(HDC hdc, int rop2)
{
    // The codes run without gaps from 1 to 16, so a range test is enough and 0 is free to mean
    // failure.
    return set_attr<int>("SetROP2", hdc, rop2, &gdi::Dc::rop2, rop2 >= R2_BLACK && rop2 <= R2_WHITE, 0);
}
int WINAPI GetROP2(HDC hdc) { return get_attr<int>("GetROP2", hdc, &gdi::Dc::rop2, 0); }
int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    return set_attr<int>("SetStretchBltMode", hdc, mode, &gdi::Dc::stretch_mode,
                         mode >= BLACKONWHITE && mode <= COLORONCOLOR, 0);
}
int WINAPI GetStretchBltMode(HDC hdc) { return get_attr<int>("GetStretchBltMode", hdc, &gdi::Dc::stretch_mode, 0); }
int WINAPI SetPolyFillMode(HDC hdc, int mode)
{
    return set_attr<int>("SetPolyFillMode", hdc, mode, &gdi::Dc::poly_fill_mode,
                         mode == ALTERNATE || mode == WINDING, 0);
}
int WINAPI GetPolyFillMode(HDC hdc) { return get_attr<int>("GetPolyFillMode", hdc, &gdi::Dc::poly_fill_mode, 0); }

DWORD WINAPI GetCurrentPosition(HDC hdc)
{
    kernel::ApiCall call("GetCurrentPosition", kernel::Hnd{hdc});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(DWORD{0});
    // x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) returns
    // 0x0002FFFF.
    return call.ret(static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->current_position.x),
                                                static_cast<WORD>(dc->current_position.y))));
}
