// Putting realised glyphs on a surface, clipped to a region, marking what changed.
#include "text_render.h"


#include "span.h"

namespace gdi {

namespace {

template <class Fn>
void for_each_clip_rect(const TextTarget& t, const Rect& area, Fn&& fn)
{
    const Rect bounded = area.intersected(t.surface->bounds());
    if (!t.clip) {
        if (!bounded.empty())
            fn(bounded);
        return;
    }
    for_clipped_rect(*t.clip, bounded, fn);
}

// The glyph's pixels; the caller marks the damage of the whole run once.
void blit_glyph(const TextTarget& t, const Glyph& g, int gx, int gy, uint32_t colour)
{
    const Rect box{gx, gy, gx + g.width, gy + g.height};
    for_each_clip_rect(t, box, [&](const Rect& c) {
        for (int y = c.top; y < c.bottom; ++y) {
            const uint8_t* mask = g.mask.data() + static_cast<size_t>((y - gy) * g.width);
            uint32_t* row = t.surface->row(y);
            for (int x = c.left; x < c.right; ++x)
                if (mask[x - gx])
                    row[x] = colour;
        }
    });
}

}  // namespace

void fill_rect_clipped(const TextTarget& target, const Rect& r, uint32_t colour)
{
    for_each_clip_rect(target, r, [&](const Rect& c) {
        for (int y = c.top; y < c.bottom; ++y)
            fill_block(target.surface->row(y) + c.left, static_cast<size_t>(c.width()), colour);
        target.surface->mark_changed(c);
    });
}

int draw_text_run(const TextTarget& target, int x, int y, const Font& font, std::string_view text,
                  uint32_t colour, const int16_t* dx)
{
    if (!target.surface)
        return 0;
    const int baseline = y + font.metrics().tmAscent;
    int pen = x;
    // One damage rectangle for the run: marked glyph by glyph, a line of text would use up
    // the surface's list and merge everything changed so far into one large box.
    Rect inked;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = font.glyph(static_cast<uint8_t>(text[i]));
        if (!g.mask.empty()) {
            const int gx = pen + g.left, gy = baseline - g.top;
            blit_glyph(target, g, gx, gy, colour);
            inked = inked.united({gx, gy, gx + g.width, gy + g.height});
        }
        pen += dx ? dx[i] : g.advance;
    }
    target.surface->mark_changed(target.clip ? inked.intersected(target.clip->bounds()) : inked);
    const int width = pen - x;
    if (font.underline())
        fill_rect_clipped(target, {x, y + font.underline_row(), pen, y + font.underline_row() + font.underline_thickness()}, colour);
    if (font.strike_out())
        fill_rect_clipped(target, {x, y + font.strike_row(), pen, y + font.strike_row() + font.underline_thickness()}, colour);
    return width;
}

}  // namespace gdi
