// The controls' fonts, and the font, text and enabled-state messages shared by the button and
// static controls.
#include "control_common.h"

#include "gdi_view.h"

namespace user {

// A zero handle, the stock SYSTEM_FONT and a handle find_font does not know all end at the system
// font, so the caller gets a reference in every case.
const gdi::Font& font_of(HFONT font)
{
    if (font && font != gdi::stock_object(SYSTEM_FONT))
        if (const LOGFONT* lf = gdi::find_font(font))
            return gdi::realize_font(*lf);
    return gdi::system_font();
}

std::optional<LRESULT> common_control_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT& font,
                                              Erase how)
{
    const BOOL erase = how == Erase::Yes ? TRUE : FALSE;
    switch (msg) {
    case WM_SETFONT:
        // Only the handle is kept, in the caller's variable; font_of looks it up again when it is
        // needed.
        font = static_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, erase);
        return 0;
    case WM_GETFONT:
        return font;
    case WM_SETTEXT: {
        // DefWindowProc stores the text before the repaint is asked for, and its answer goes back
        // to the sender.
        const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, erase);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, erase);
        return 0;
    }
    return std::nullopt;
}

}  // namespace user
