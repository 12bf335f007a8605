// USER's own drawing for the controls, frames, icons and DrawText: pixels within a clip at a
// device origin, put down by GDI's clip walker and span primitives, outside the traced API.
#pragma once

#include <optional>
#include <string_view>

#include "platform/api/windows.h"
#include "forward.h"
#include "gdi_view.h"

namespace user {

class Painter {
public:
    // Draws on surface within clip (surface coordinates, kept to the surface); device
    // coordinates count from origin.
    Painter(gdi::Surface& surface, const gdi::Region& clip, gdi::Point origin);
    // Where a DC draws, within its clip; nothing for a stale handle or a DC without a surface.
    static std::optional<Painter> from_dc(HDC hdc);
    // The same, clipped further to box (device coordinates).
    Painter clipped_to(const gdi::Rect& box) const;

    void fill(const gdi::Rect& r, COLORREF colour);
    void frame(const gdi::Rect& r, COLORREF colour, int thickness = 1);   // inside r
    void hline(int x0, int x1, int y, COLORREF colour) { fill({x0, y, x1, y + 1}, colour); }
    void vline(int x, int y0, int y1, COLORREF colour) { fill({x, y0, x + 1, y1}, colour); }
    void pixel(int x, int y, COLORREF colour) { fill({x, y, x + 1, y + 1}, colour); }
    void invert(const gdi::Rect& r);
    // Every other pixel of r's outline inverted: the focus rectangle; twice removes it.
    void focus_rect(const gdi::Rect& r);
    int text(int x, int y, const gdi::Font& font, std::string_view text, COLORREF colour);
    // A laid-out text placed in box; bk, when given, fills each line's run first.
    void layout(const gdi::Rect& box, const gdi::Font& font, const gdi::TextLayout& layout, COLORREF colour,
                const COLORREF* bk = nullptr);
    // The icon with its top-left corner at (x, y); its see-through pixels leave what is there.
    void icon(int x, int y, const IconObject& icon);

private:
    // Calls fn with each part of r (device coordinates) inside the clip, in surface
    // coordinates, and marks it changed.
    template <class Fn>
    void each_piece(const gdi::Rect& r, Fn&& fn);

    gdi::Surface* m_surface;
    gdi::Region m_clip;
    gdi::Point m_origin;
};

// A window's WM_PAINT: draw gets a painter on the BeginPaint DC, the client rectangle and the
// DC itself.
template <class Draw>
void paint_window(HWND hwnd, Draw&& draw)
{
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    if (std::optional<Painter> p = Painter::from_dc(hdc)) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        draw(*p, gdi::Rect{rc.left, rc.top, rc.right, rc.bottom}, hdc);
    }
    EndPaint(hwnd, &ps);
}

// The brush over r on the DC (what a control's parent answered to WM_CTLCOLOR).
void fill_with(HDC hdc, const gdi::Rect& r, HBRUSH brush);

}  // namespace user
