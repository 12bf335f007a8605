// USER's own drawing within a clip: fills, inversions, the focus rectangle, text and icons,
// each walked over the clip by GDI.
#include "painter.h"

#include <algorithm>

#include "icons.h"

namespace user {

// Draws straight into a surface's pixels. Callers pass device coordinates, and adding m_origin
// gives the surface coordinates in which m_clip is kept. The clip is cut to the surface's bounds
// at the start and can only shrink after that, which keeps direct row access inside the pixels.
// Fills and text go to GDI's clipped primitives, while inversions, focus dots and icons write
// pixels themselves through each_piece, which also reports the change.
Painter::Painter(gdi::Surface& surface, const gdi::Region& clip, gdi::Point origin)
    : m_surface(&surface), m_clip(clip.intersected(surface.bounds())), m_origin(origin)
{
}

std::optional<Painter> Painter::from_dc(HDC hdc)
{
    gdi::Dc* dc = gdi::find_dc(hdc);
    if (!dc || !dc->surface)
        return std::nullopt;
    // Clip and origin are taken as they are now; a painter does not follow later changes to the
    // DC.
    return Painter(*dc->surface, dc->clip, dc->origin);
}

Painter Painter::clipped_to(const gdi::Rect& box) const
{
    // Works on a copy, so the wider painter stays usable.
    Painter narrower = *this;
    narrower.m_clip.intersect(box.offset(m_origin.x, m_origin.y));
    return narrower;
}

template <class Fn>
void Painter::each_piece(const gdi::Rect& r, Fn&& fn)
{
    // The callback gets surface coordinates and must not add m_origin again.
    gdi::for_clipped_rect(m_clip, r.offset(m_origin.x, m_origin.y), [&](const gdi::Rect& piece) {
        fn(piece);
        m_surface->mark_changed(piece);
    });
}

void Painter::fill(const gdi::Rect& r, COLORREF colour)
{
    gdi::fill_rect_clipped({m_surface, &m_clip}, r.offset(m_origin.x, m_origin.y), gdi::xrgb_from_colorref(colour));
}

void Painter::frame(const gdi::Rect& r, COLORREF colour, int thickness)
{
    if (r.empty())
        return;
    // At most half of each side, rounded up. A 10 by 3 rectangle with thickness 4 gets t = 2: the
    // top and bottom bars share the middle row, harmless in one solid colour, and nothing is left
    // for the sides.
    const int t = std::min({thickness, (r.width() + 1) / 2, (r.height() + 1) / 2});
    fill({r.left, r.top, r.right, r.top + t}, colour);
    fill({r.left, r.bottom - t, r.right, r.bottom}, colour);
    fill({r.left, r.top + t, r.left + t, r.bottom - t}, colour);
    fill({r.right - t, r.top + t, r.right, r.bottom - t}, colour);
}

void Painter::invert(const gdi::Rect& r)
{
    // R2_NOT uses only the destination, so the source of 0 below does not matter, and a second
    // call restores the pixels.
    const gdi::Rop2 invert(R2_NOT);
    each_piece(r, [&](const gdi::Rect& c) {
        for (int y = c.top; y < c.bottom; ++y)
            gdi::rop2_run(m_surface->row(y) + c.left, c.width(), 0, invert);
    });
}

void Painter::focus_rect(const gdi::Rect& r)
{
    if (r.empty())
        return;
    // Dots on every other pixel counted along the outline from the top-left corner, so the
    // pattern reads the same on any origin and XORs off cleanly.
    const gdi::Point corner{r.left + m_origin.x, r.top + m_origin.y};
    // With the corner at (10,20), pixel (10,20) has sum 0 and flips, (11,20) has 1 and stays,
    // (11,21) has 2 and flips. The XOR leaves the top byte alone.
    auto dots = [&](const gdi::Rect& c) {
        for (int y = c.top; y < c.bottom; ++y) {
            uint32_t* row = m_surface->row(y);
            for (int x = c.left; x < c.right; ++x)
                if (((x - corner.x) + (y - corner.y)) % 2 == 0)
                    row[x] ^= 0xFFFFFF;
        }
    };
    // The four strips must not overlap, since a pixel flipped twice would vanish. The rows own the
    // corners, the sides start one row in, and a rectangle one pixel high or wide skips its second
    // strip.
    each_piece({r.left, r.top, r.right, r.top + 1}, dots);
    if (r.height() > 1)
        each_piece({r.left, r.bottom - 1, r.right, r.bottom}, dots);
    each_piece({r.left, r.top + 1, r.left + 1, r.bottom - 1}, dots);
    if (r.width() > 1)
        each_piece({r.right - 1, r.top + 1, r.right, r.bottom - 1}, dots);
}

int Painter::text(int x, int y, const gdi::Font& font, std::string_view text, COLORREF colour)
{
    return gdi::draw_text_run({m_surface, &m_clip}, x + m_origin.x, y + m_origin.y, font, text,
                              gdi::xrgb_from_colorref(colour));
}

void Painter::layout(const gdi::Rect& box, const gdi::Font& font, const gdi::TextLayout& layout, COLORREF colour,
                     const COLORREF* bk)
{
    for (const gdi::TextLine& line : layout.lines) {
        const int y = box.top + line.y;
        if (bk && !line.pieces.empty()) {
            // line.width counts from the box's left edge, not from the first piece. With box.left
            // 10, a first piece at 5 and width 40, the fill runs from 15 to 50. It comes before
            // the text, which it would otherwise cover.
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
    const gdi::Point at{x + m_origin.x, y + m_origin.y};
    each_piece({x, y, x + icon.width, y + icon.height}, [&](const gdi::Rect& c) {
        for (int py = c.top; py < c.bottom; ++py) {
            // A piece may start inside the icon, so the source is indexed from the icon's corner.
            // For a 32-pixel-wide icon at (10,20), pixel (15,22) reads entry 2 * 32 + 5 = 69.
            const uint32_t* src = icon.argb.data() + static_cast<size_t>((py - at.y) * icon.width);
            uint32_t* dst = m_surface->row(py);
            for (int px = c.left; px < c.right; ++px) {
                const uint32_t p = src[px - at.x];
                // No blending: alpha 0x80 and above replaces the pixel, 0x7F and below leaves it.
                if ((p >> 24) >= 0x80)
                    dst[px] = p & 0x00FFFFFF;
            }
        }
    });
}

// Goes through FillRect because the colour comes as a brush handle, so the DC's own clip and
// origin apply, not a Painter's. Coordinates must fit in 16 bits.
void fill_with(HDC hdc, const gdi::Rect& r, HBRUSH brush)
{
    const RECT rc{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                  static_cast<int16_t>(r.bottom)};
    FillRect(hdc, &rc, brush);
}

}  // namespace user
