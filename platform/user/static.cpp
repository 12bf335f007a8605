// The STATIC class: text (left, centred, right; wrapped, with mnemonics), icons, frames and
// filled rectangles.
#include "colours.h"
#include "control_colour.h"
#include "control_common.h"
#include "controls.h"
#include "icons.h"
#include "painter.h"
#include "window.h"

namespace user {

namespace {

// Draws static controls and answers their messages. The window procedure keeps an icon and a font
// for each window, while the kind and the text are read from the window record at each paint, so a
// change there shows with the next one. Setting an icon stores it, fits the window to it and
// invalidates; the drawing itself waits for WM_PAINT.
struct StaticData : WindowData {
    HICON icon = 0;
    HFONT font = 0;
};

StaticData* data_of(HWND hwnd) { return window_data<StaticData>(hwnd); }

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void paint(HWND hwnd, const StaticData& s)
{
    paint_window(hwnd, [&](Painter& p, const gdi::Rect& r, HDC hdc) {
        // Looked up inside the callback, so a window that no longer exists is simply not drawn.
        const Window* w = find_window(hwnd);
        if (!w)
            return;
        const DWORD kind = static_kind(w->style);
        // Frames and rectangles are the system's colours; what shows text or an icon asks its
        // parent for the background.
        switch (kind) {
        case SS_BLACKRECT: p.fill(r, sys_colour(COLOR_WINDOWFRAME)); return;
        case SS_GRAYRECT: p.fill(r, sys_colour(COLOR_BACKGROUND)); return;
        case SS_WHITERECT: p.fill(r, sys_colour(COLOR_WINDOW)); return;
        case SS_BLACKFRAME: p.frame(r, sys_colour(COLOR_WINDOWFRAME)); return;
        case SS_GRAYFRAME: p.frame(r, sys_colour(COLOR_BACKGROUND)); return;
        case SS_WHITEFRAME: p.frame(r, sys_colour(COLOR_WINDOW)); return;
        }
        const ControlColours colours = control_colours(hwnd, hdc, CTLCOLOR_STATIC);
        fill_with(hdc, r, colours.brush);
        switch (kind) {
        case SS_ICON:
            // With no icon set, or a handle that is no longer valid, just the parent's background
            // shows.
            if (const IconObject* icon = find_icon(s.icon))
                p.icon(0, 0, *icon);
            break;
        default: {
            // Left-aligned, wrapped text is the starting point, also for kinds not named here.
            // SS_RIGHT adds DT_RIGHT to it, whereas SS_SIMPLE and SS_LEFTNOWORDWRAP replace the
            // whole value, which drops the word wrap.
            UINT format = DT_WORDBREAK | DT_EXPANDTABS;
            if (kind == SS_CENTER)
                format |= DT_CENTER;
            else if (kind == SS_RIGHT)
                format |= DT_RIGHT;
            else if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP)
                format = DT_SINGLELINE | DT_EXPANDTABS;
            // This style bit is independent of the kind, and it is added last because the
            // single-line case above overwrites format.
            if (w->style & SS_NOPREFIX)
                format |= DT_NOPREFIX;
            const gdi::Font& f = font_of(s.font);
            const gdi::TextLayout l = gdi::layout_text(f, w->text, r.width(), r.height(), format);
            const COLORREF ink = IsWindowEnabled(hwnd) ? colours.text : sys_colour(COLOR_GRAYTEXT);
            // Without a background colour the brush fill from before shows between the letters.
            p.layout(r, f, l, ink, colours.opaque ? &colours.bk : nullptr);
            break;
        }
        }
    });
}

// The handle is stored even if it names no icon, and the redraw then clears the old picture. Only
// a valid icon resizes the window, to kIconSize each way, keeping its position and its place in
// the stacking order.
void set_icon(HWND hwnd, StaticData& s, HICON icon)
{
    s.icon = icon;
    if (find_icon(icon))
        SetWindowPos(hwnd, 0, 0, 0, kIconSize, kIconSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    redraw(hwnd);
}

}  // namespace

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without its data the control cannot answer for itself, so everything goes to DefWindowProc.
    StaticData* s = data_of(hwnd);
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    Window* w = find_window(hwnd);
    const DWORD kind = w ? static_kind(w->style) : 0;
    switch (msg) {
    case WM_CREATE:
        // An icon static names its icon in its text; an empty name leaves it blank for STM_SETICON.
        if (kind == SS_ICON && w && !w->text.empty())
            set_icon(hwnd, *s, LoadIcon(w->instance, w->text.c_str()));
        return 0;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT covers the rest; a frame leaves what it encloses alone, as other controls
        // stand inside it.
        return 1;
    case WM_NCHITTEST:
        // Lets mouse input pass through to what lies beneath, so a label takes no clicks.
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETTEXT:
    case WM_ENABLE:
        // The result is dereferenced unchecked, so only messages that common_control_message is
        // sure to answer may be listed here.
        return *common_control_message(hwnd, msg, wParam, lParam, s->font, Erase::Yes);
    case STM_SETICON: {
        // Read before set_icon overwrites it; the old icon is handed back to the caller and not
        // destroyed here.
        const HICON old = s->icon;
        set_icon(hwnd, *s, static_cast<HICON>(wParam));
        return old;
    }
    case STM_GETICON:
        return s->icon;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace user
