// GetDeviceCaps: what a program may ask about the display.
#include "dc.h"
#include "font.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"

// Answers from the DC's own surface where size matters, so a memory DC reports its bitmap's size,
// and from constants otherwise. An index without a case gets 0, the same as an unknown DC.
int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    kernel::ApiCall call("GetDeviceCaps", kernel::Hnd{hdc}, index);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (call.fail() || !dc)
        return call.ret(0);
    int width = dc->surface ? dc->surface->width() : 0;
    int height = dc->surface ? dc->surface->height() : 0;
    switch (index) {
    case DRIVERVERSION: return call.ret(0x030A);
    case TECHNOLOGY: return call.ret(DT_RASDISPLAY);
    // Multiplying before dividing keeps the precision, and the result is truncated: at 96 pixels
    // per inch, 640 pixels would give 162560 / 960 = 169.
    case HORZSIZE: return call.ret(width * 254 / (gdi::kLogPixels * 10));   // millimetres
    case VERTSIZE: return call.ret(height * 254 / (gdi::kLogPixels * 10));
    case HORZRES: return call.ret(width);
    case VERTRES: return call.ret(height);
    case BITSPIXEL: return call.ret(32);
    case PLANES: return call.ret(1);
    case NUMCOLORS: return call.ret(-1);   // more colours than a palette holds
    case RASTERCAPS: return call.ret(RC_BITBLT | RC_STRETCHBLT);
    case ASPECTX: return call.ret(36);
    case ASPECTY: return call.ret(36);
    // The diagonal of a 36 by 36 pixel: the square root of 2592 is about 50.9, rounded to 51.
    case ASPECTXY: return call.ret(51);
    case LOGPIXELSX: return call.ret(gdi::kLogPixels);
    case LOGPIXELSY: return call.ret(gdi::kLogPixels);
    default: return call.ret(0);
    }
}
