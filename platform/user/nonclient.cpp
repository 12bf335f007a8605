// Non-client areas: frame geometry from the styles, hit testing, and the Windows 3.1 frames.
#include "nonclient.h"

#include "platform/kernel/api_call.h"
#include "colours.h"
#include "geometry.h"
#include "window.h"

namespace user {

namespace {

enum class FrameKind { None, Border, Dialog, Thick };

FrameKind frame_kind(DWORD style, DWORD ex_style)
{
    // The dialog manager turns DS_MODALFRAME into WS_EX_DLGMODALFRAME; the low style bits
    // belong to the class and cannot be read here.
    if ((ex_style & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)))
        return FrameKind::Dialog;
    if (style & WS_THICKFRAME)
        return FrameKind::Thick;
    if (style & WS_BORDER)
        return FrameKind::Border;
    return FrameKind::None;
}

int frame_width(FrameKind k)
{
    switch (k) {
    case FrameKind::None: return 0;
    case FrameKind::Border: return GetSystemMetrics(SM_CXBORDER);
    case FrameKind::Dialog: return GetSystemMetrics(SM_CXDLGFRAME);
    case FrameKind::Thick: return GetSystemMetrics(SM_CXFRAME);
    }
    return 0;
}

bool has_caption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Caption bar in window coordinates: below the frame's top edge, above the 1-pixel line that
// separates it from the client area.
gdi::Rect caption_bar(const Window& w)
{
    const int t = frame_width(frame_kind(w.style, w.ex_style));
    const int width = w.window_rect.width();
    return {t, t, width - t, t + GetSystemMetrics(SM_CYCAPTION) - 2};
}

void fill(HDC hdc, const gdi::Rect& r, int colour)
{
    if (r.empty())
        return;
    const RECT rc = to_RECT(r);
    FillRect(hdc, &rc, system_brush(colour));
}

// A ring of the given thickness just inside r.
void ring(HDC hdc, const gdi::Rect& r, int thickness, int colour)
{
    fill(hdc, {r.left, r.top, r.right, r.top + thickness}, colour);
    fill(hdc, {r.left, r.bottom - thickness, r.right, r.bottom}, colour);
    fill(hdc, {r.left, r.top + thickness, r.left + thickness, r.bottom - thickness}, colour);
    fill(hdc, {r.right - thickness, r.top + thickness, r.right, r.bottom - thickness}, colour);
}

gdi::Rect inset(const gdi::Rect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

}  // namespace

gdi::Rect client_from_window(DWORD style, DWORD ex_style, const gdi::Rect& r)
{
    const int f = frame_width(frame_kind(style, ex_style));
    gdi::Rect c = inset(r, f);
    if (has_caption(style))
        c.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    return c;
}

LRESULT hit_test(Window& w, POINT pt)
{
    if (!w.window_rect.contains(pt.x, pt.y))
        return HTNOWHERE;
    if (w.client_rect.contains(pt.x, pt.y))
        return HTCLIENT;
    const int x = pt.x - w.window_rect.left;
    const int y = pt.y - w.window_rect.top;
    if (has_caption(w.style)) {
        const gdi::Rect bar = caption_bar(w);
        if (bar.contains(x, y)) {
            if ((w.style & WS_SYSMENU) && x < bar.left + GetSystemMetrics(SM_CXSIZE))
                return HTSYSMENU;
            return HTCAPTION;
        }
    }
    const FrameKind kind = frame_kind(w.style, w.ex_style);
    if (kind == FrameKind::Thick) {
        const int f = frame_width(kind);
        const int W = w.window_rect.width();
        const int H = w.window_rect.height();
        const int corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = x < f, right = x >= W - f, top = y < f, bottom = y >= H - f;
        const bool near_left = x < corner, near_right = x >= W - corner;
        const bool near_top = y < corner, near_bottom = y >= H - corner;
        if ((top && near_left) || (left && near_top))
            return HTTOPLEFT;
        if ((top && near_right) || (right && near_top))
            return HTTOPRIGHT;
        if ((bottom && near_left) || (left && near_bottom))
            return HTBOTTOMLEFT;
        if ((bottom && near_right) || (right && near_bottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    return HTBORDER;
}

gdi::Rect system_menu_box(const Window& w)
{
    if (!has_caption(w.style) || !(w.style & WS_SYSMENU))
        return {};
    const gdi::Rect bar = caption_bar(w);
    const gdi::Rect box{bar.left, bar.top, bar.left + GetSystemMetrics(SM_CXSIZE), bar.bottom};
    return box.offset(w.window_rect.left, w.window_rect.top);
}

void draw_frame(Window& w, bool active)
{
    w.caption_active = active;
    if (w.window_rect == w.client_rect || !is_visible(w))
        return;
    HDC hdc = GetWindowDC(w.hwnd);
    if (!hdc)
        return;
    // Only the frame: the client area is the window's own to paint.
    const gdi::Rect client = w.client_rect.offset(-w.window_rect.left, -w.window_rect.top);
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);

    const gdi::Rect all{0, 0, w.window_rect.width(), w.window_rect.height()};
    const FrameKind kind = frame_kind(w.style, w.ex_style);
    const int f = frame_width(kind);
    switch (kind) {
    case FrameKind::None: break;
    case FrameKind::Border: ring(hdc, all, 1, COLOR_WINDOWFRAME); break;
    case FrameKind::Dialog:
    case FrameKind::Thick: {
        // Outer and inner black lines with a band between: the caption colour for a dialog
        // frame, the border colour for a sizing frame.
        const int band = kind == FrameKind::Dialog ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                                                   : (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        ring(hdc, all, 1, COLOR_WINDOWFRAME);
        ring(hdc, inset(all, 1), f - 2, band);
        ring(hdc, inset(all, f - 1), 1, COLOR_WINDOWFRAME);
        break;
    }
    }
    if (has_caption(w.style)) {
        gdi::Rect bar = caption_bar(w);
        // A plain border has no inner line: the caption's edges are the border itself.
        fill(hdc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fill(hdc, {bar.left, bar.bottom, bar.right, bar.bottom + 1}, COLOR_WINDOWFRAME);
        paint_caption(w.hwnd, hdc, to_RECT(bar), active);
    }
    ReleaseDC(w.hwnd, hdc);
}

void paint_nonclient(HWND hwnd)
{
    if (Window* w = find_window(hwnd))
        draw_frame(*w, w->caption_active);
}

}  // namespace user
