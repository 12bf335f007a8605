// Drawing for the controls, frames and DrawText within a DC's clip.
#include "painter.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "icons.h"

namespace user {

std::optional<Painter> Painter::from_dc(HDC hdc)
{
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || !dc->surface)
        return std::nullopt;
    return Painter(dc->surface, &dc->clip, dc->origin);
}

void Painter::fill(const gdi::Rect& r, COLORREF colour)
{
    gdi::fill_rect_clipped(m_target, to_surface(r), gdi::xrgb_from_colorref(colour));
}

void Painter::frame(const gdi::Rect& r, COLORREF colour, int thickness)
{
    if (r.empty())
        return;
    const int t = std::min({thickness, (r.width() + 1) / 2, (r.height() + 1) / 2});
    fill({r.left, r.top, r.right, r.top + t}, colour);
    fill({r.left, r.bottom - t, r.right, r.bottom}, colour);
    fill({r.left, r.top + t, r.left + t, r.bottom - t}, colour);
    fill({r.right - t, r.top + t, r.right, r.bottom - t}, colour);
}

namespace {

template <class Fn>
void for_each_pixel_clipped(const gdi::TextTarget& t, const gdi::Rect& area, Fn&& fn)
{
    for_each_clip_rect(t, area, [&](const gdi::Rect& c) {
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                fn(x, y);
        t.surface->mark_changed(c);
    });
}

}  // namespace

void Painter::invert(const gdi::Rect& r)
{
    gdi::Surface* s = m_target.surface;
    for_each_pixel_clipped(m_target, to_surface(r), [s](int x, int y) { s->set_pixel(x, y, s->pixel(x, y) ^ 0xFFFFFF); });
}

void Painter::focus_rect(const gdi::Rect& r)
{
    if (r.empty())
        return;
    gdi::Surface* s = m_target.surface;
    const gdi::Rect sr = to_surface(r);
    // Dots on every other pixel counted along the outline from the top-left corner, so the
    // pattern reads the same on any origin and XORs off cleanly.
    auto dot = [&](int x, int y) {
        if (((x - sr.left) + (y - sr.top)) % 2 == 0)
            s->set_pixel(x, y, s->pixel(x, y) ^ 0xFFFFFF);
    };
    for_each_pixel_clipped(m_target, {sr.left, sr.top, sr.right, sr.top + 1}, dot);
    if (sr.height() > 1)
        for_each_pixel_clipped(m_target, {sr.left, sr.bottom - 1, sr.right, sr.bottom}, dot);
    for_each_pixel_clipped(m_target, {sr.left, sr.top + 1, sr.left + 1, sr.bottom - 1}, dot);
    if (sr.width() > 1)
        for_each_pixel_clipped(m_target, {sr.right - 1, sr.top + 1, sr.right, sr.bottom - 1}, dot);
}

int Painter::text(int x, int y, const gdi::Font& font, std::string_view text, COLORREF colour)
{
    return gdi::draw_text_run(m_target, x + m_origin.x, y + m_origin.y, font, text, gdi::xrgb_from_colorref(colour));
}

void Painter::layout(const gdi::Rect& box, const gdi::Font& font, const gdi::TextLayout& layout, COLORREF colour,
                     const COLORREF* bk)
{
    for (const gdi::TextLine& line : layout.lines) {
        const int y = box.top + line.y;
        if (bk && !line.pieces.empty()) {
            const int x0 = box.left + line.pieces.front().x;
            fill({x0, y, x0 + line.width - line.pieces.front().x, y + layout.line_height}, *bk);
        }
        for (const gdi::TextPiece& p : line.pieces)
            text(box.left + p.x, y, font, p.text, colour);
        for (const gdi::TextSpan& u : line.underlines) {
            const int uy = y + font.underline_row();
            fill({box.left + u.x, uy, box.left + u.x + u.width, uy + 1}, colour);
        }
    }
}

void Painter::icon(int x, int y, const IconObject& icon)
{
    draw_icon(m_target, x + m_origin.x, y + m_origin.y, icon);
}

const gdi::Font& font_of(HFONT font)
{
    if (font && font != gdi::stock_object(SYSTEM_FONT))
        if (const LOGFONT* lf = gdi::find_font(font))
            return gdi::realize_font(*lf);
    return gdi::system_font();
}

const gdi::Font& dc_font(HDC hdc) { return gdi::font_of_dc(hdc); }

}  // namespace user
