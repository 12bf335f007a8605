// DrawText and DrawFocusRect: formatted text and the focus rectangle on a DC.
#include <cstring>

#include "platform/api/windows.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "gdi_view.h"
#include "painter.h"

namespace {

// Every DT_* flag there is; with DT_TABSTOP the high byte is the tab width instead.
constexpr UINT kDrawTextFlags = 0x0FFF;
constexpr UINT kDrawTextTabFlags = 0xFFFF;

}  // namespace

// The text is laid out once in device pixels, and that TextLayout serves both the measuring and
// the painting path. An unknown flag, an unknown DC, a null rect, or null text with a nonzero
// count returns 0 before anything is laid out.
int WINAPI DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    kernel::ApiCall call("DrawText", kernel::Hnd{hdc}, kernel::StrN{text, count}, count, kernel::Ptr{rect},
                         kernel::Hex{format});
    gdi::Dc* dc = gdi::find_dc(hdc);
    const UINT known = (format & DT_TABSTOP) ? kDrawTextTabFlags : kDrawTextFlags;
    if (call.fail() || kernel::unknown_flags("DrawText", format, known))
        return call.ret(0);
    if (!dc || !rect || (!text && count != 0))
        return call.ret(0);
    // A negative count means the text ends at its terminator: "abc" with -1 gives 3. Null text
    // gets this far only with count 0 and is laid out as empty.
    const size_t n = !text ? 0 : count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    const gdi::Font& font = gdi::font_of_dc(hdc);
    const gdi::Point tl = gdi::to_device(*dc, {rect->left, rect->top});
    const gdi::Point br = gdi::to_device(*dc, {rect->right, rect->bottom});
    const gdi::Rect box{tl.x, tl.y, br.x, br.y};
    const gdi::TextLayout layout = gdi::layout_text(font, std::string_view(text ? text : "", n), box.width(), box.height(), format);

    // DT_CALCRECT measures without painting. Left and top stay, so a box at left 10 with a layout
    // 50 wide gets right 60.
    if (format & DT_CALCRECT) {
        const int width = layout.width;   // the box grows from its left edge, whatever the alignment
        rect->right = static_cast<int16_t>(rect->left + width);
        rect->bottom = static_cast<int16_t>(rect->top + layout.height);
        call.out("rect", std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                             std::to_string(rect->right) + "," + std::to_string(rect->bottom));
        return call.ret(layout.height);
    }
    // Without a painter for the DC nothing is drawn, yet the height is still returned.
    if (std::optional<user::Painter> painter = user::Painter::from_dc(hdc)) {
        if (!(format & DT_NOCLIP))
            painter = painter->clipped_to(box);
        // A null background pointer tells the painter that the mode is not OPAQUE.
        const COLORREF bk = dc->bk_colour;
        painter->layout(box, font, layout, dc->text_colour, dc->bk_mode == OPAQUE ? &bk : nullptr);
    }
    return call.ret(layout.height);
}

// Maps both corners to device pixels, as DrawText does; an unknown DC or a null rect draws
// nothing.
void WINAPI DrawFocusRect(HDC hdc, LPCRECT rect)
{
    kernel::ApiCall call("DrawFocusRect", kernel::Hnd{hdc}, kernel::Ptr{rect});
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || !rect)
        return call.ret_void();
    const gdi::Point tl = gdi::to_device(*dc, {rect->left, rect->top});
    const gdi::Point br = gdi::to_device(*dc, {rect->right, rect->bottom});
    if (std::optional<user::Painter> painter = user::Painter::from_dc(hdc))
        painter->focus_rect({tl.x, tl.y, br.x, br.y});
    call.ret_void();
}
