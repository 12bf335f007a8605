// Text output and measurement: TextOut, ExtTextOut, GetTextExtent, GetTextMetrics, GetTextFace.
#include <algorithm>
#include <cstring>

#include "device.h"
#include "font.h"
#include "objects.h"
#include "paint.h"
#include "platform/api/wingdi.h"
#include "platform/kernel/api_call.h"
#include "text_render.h"

namespace gdi {

namespace {

// TextOut and ExtTextOut check their arguments and pass the string to put_text, which fills
// backgrounds and then draws the run. GetTextExtent, GetTextMetrics and GetTextFace answer from
// the same selected_font that put_text uses, so measuring and drawing agree on the font. Each
// entry point looks up the DC and returns zero or FALSE when there is none, whereas font_of_dc
// falls back to the system font.
const Font& selected_font(const Dc& dc)
{
    // The system font also serves when the handle has no LOGFONT to realize.
    if (dc.font && dc.font != stock_object(SYSTEM_FONT))
        if (const LOGFONT* lf = find_font(dc.font))
            return realize_font(*lf);
    return system_font();
}

// A negative count means the string is null-terminated and gets measured; a null string has length
// 0 whatever the count.
size_t text_length(LPCSTR text, int count)
{
    if (!text)
        return 0;
    return count < 0 ? std::strlen(text) : static_cast<size_t>(count);
}

Rect surface_rect(const Dc& dc, const RECT& r) { return shape_rect(dc, r.left, r.top, r.right, r.bottom); }

void put_text(Dc& dc, int x, int y, UINT options, const RECT* rect, std::string_view text, const int16_t* dx)
{
    if (!can_draw(dc))
        return;
    const Font& font = selected_font(dc);
    const Point p = to_device(dc, {x, y});
    // From here on positions are in surface coordinates, with the DC's origin added.
    const int sx = p.x + dc.origin.x, sy = p.y + dc.origin.y;
    // A copy, so that ETO_CLIPPED narrows the clip for this call alone.
    Region clip = dc.clip;
    if (rect && (options & ETO_CLIPPED))
        clip.intersect(surface_rect(dc, *rect));
    const TextTarget target{dc.surface, &clip};
    const uint32_t bk = xrgb_from_colorref(dc.bk_colour);
    // The DC's own clip is enough here: the narrowed one differs only by this same rectangle.
    if (rect && (options & ETO_OPAQUE))
        fill_rect_clipped({dc.surface, &dc.clip}, surface_rect(dc, *rect), bk);
    int width = 0;
    // With dx the caller dictates each advance, so it needs one entry per character: 8, 8 and 10
    // make a run 26 wide.
    if (dx)
        for (size_t i = 0; i < text.size(); ++i)
            width += dx[i];
    else
        width = font.text_width(text);
    // Separate from ETO_OPAQUE: this covers the run's own box at full font height, and must
    // precede the glyphs or it would paint over them.
    if (dc.bk_mode == OPAQUE)
        fill_rect_clipped(target, {sx, sy, sx + width, sy + font.metrics().tmHeight}, bk);
    draw_text_run(target, sx, sy, font, text, xrgb_from_colorref(dc.text_colour), dx);
}

}  // namespace

const Font& font_of_dc(HDC hdc)
{
    const Dc* dc = find_dc(hdc);
    return dc ? selected_font(*dc) : system_font();
}

}  // namespace gdi

BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    kernel::ApiCall call("TextOut", kernel::Hnd{hdc}, x, y, kernel::StrN{text, count}, count);
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || (!text && count != 0) || call.fail())
        return call.ret(FALSE);
    const size_t n = gdi::text_length(text, count);
    gdi::put_text(*dc, x, y, 0, nullptr, std::string_view(text ? text : "", n), nullptr);
    return call.ret(TRUE);
}

BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int16_t* dx)
{
    kernel::ApiCall call("ExtTextOut", kernel::Hnd{hdc}, x, y, kernel::Hex{options}, kernel::Ptr{rect},
                         kernel::StrN{text, static_cast<int>(count)}, count, kernel::Ptr{dx});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || (!text && count != 0) || call.fail())
        return call.ret(FALSE);
    // Checked before put_text, so a refused call draws nothing.
    if (options & ~UINT(ETO_OPAQUE | ETO_CLIPPED))
        return call.ret(FALSE);   // no other option is known here
    gdi::put_text(*dc, x, y, options, rect, std::string_view(text ? text : "", count), dx);
    return call.ret(TRUE);
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR text, int count)
{
    kernel::ApiCall call("GetTextExtent", kernel::Hnd{hdc}, kernel::StrN{text, count}, count);
    const gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || (!text && count != 0) || call.fail())
        return call.ret(DWORD(0));
    const gdi::Font& font = gdi::selected_font(*dc);
    const size_t n = gdi::text_length(text, count);
    const int width = font.text_width(std::string_view(text ? text : "", n));
    // Width goes in the low word and height in the high one: 100 by 16 gives 16 * 65536 + 100 =
    // 1048676. Each is cut to 16 bits, so a width of 65546 would come back as 10.
    return call.ret(static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font.metrics().tmHeight))));
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* tm)
{
    kernel::ApiCall call("GetTextMetrics", kernel::Hnd{hdc}, kernel::Ptr{tm});
    const gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || !tm || call.fail())
        return call.ret(FALSE);
    *tm = gdi::selected_font(*dc).metrics();
    return call.ret(TRUE);
}

int WINAPI GetTextFace(HDC hdc, int size, LPSTR face)
{
    kernel::ApiCall call("GetTextFace", kernel::Hnd{hdc}, size, kernel::Ptr{face});
    const gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || !face || size <= 0 || call.fail())
        return call.ret(0);
    const std::string& name = gdi::selected_font(*dc).face_name();
    // One byte is kept for the terminator, and size is at least 1 here. With size 5 a six-letter
    // name is cut to 4 characters, and 4 is returned.
    const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    call.out("face", kernel::Str{face});
    return call.ret(static_cast<int>(n));
}
