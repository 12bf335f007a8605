// Drawing for the controls, frames and DrawText: pixels within a DC's clip at its origin, in
// device coordinates of the DC, without going through the traced API.
#pragma once

#include <optional>
#include <string_view>

#include "platform/api/windows.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_render.h"

namespace user {

struct IconObject;

class Painter {
public:
    Painter(gdi::Surface* surface, const gdi::Region* clip, gdi::Point origin)
        : m_target{surface, clip}, m_origin(origin) {}
    static std::optional<Painter> from_dc(HDC hdc);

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
    void icon(int x, int y, const IconObject& icon);

private:
    gdi::Rect to_surface(const gdi::Rect& r) const { return r.offset(m_origin.x, m_origin.y); }
    gdi::TextTarget m_target;
    gdi::Point m_origin;
};

// Calls fn with each part of area that lies on the surface and within the target's clip.
template <class Fn>
void for_each_clip_rect(const gdi::TextTarget& target, const gdi::Rect& area, Fn&& fn)
{
    const gdi::Rect bounded = area.intersected(target.surface->bounds());
    if (bounded.empty())
        return;
    if (!target.clip) {
        fn(bounded);
        return;
    }
    for (const gdi::Rect& r : target.clip->rects())
        if (const gdi::Rect c = r.intersected(bounded); !c.empty())
            fn(c);
}

// The font a DC has selected, the system font when it has none of its own.
const gdi::Font& dc_font(HDC hdc);
// The font a control was given with WM_SETFONT (0: the system font).
const gdi::Font& font_of(HFONT font);

}  // namespace user
