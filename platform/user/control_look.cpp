// The Windows 3.1 look of the standard buttons: a black rim with cut corners, a white bevel on
// top and left, a dark grey one below and right, a dotted focus rectangle round the text.
#include "control_look.h"

#include <algorithm>
#include <cmath>

#include "platform/api/winuser.h"
#include "colours.h"
#include "painter.h"

namespace user {

namespace {

COLORREF text_colour(const ButtonLook& look)
{
    return look.enabled ? look.ink : sys_colour(COLOR_GRAYTEXT);
}

// The text's layout and the rectangle it covers, for the focus rectangle.
gdi::Rect place_text(Painter& p, const gdi::Rect& box, const ButtonLook& look, unsigned format, COLORREF colour)
{
    const gdi::Font& font = *look.font;
    const gdi::TextLayout l = gdi::layout_text(font, look.text, box.width(), box.height(), format);
    p.layout(box, font, l, colour, look.text_bk);
    if (l.lines.empty())
        return {};
    int left = box.right, right = box.left;
    // A line's width counts from where its first piece starts, centred or not.
    for (const gdi::TextLine& line : l.lines)
        if (!line.pieces.empty()) {
            left = std::min(left, box.left + line.pieces.front().x);
            right = std::max(right, box.left + line.pieces.front().x + line.width);
        }
    if (right <= left)
        return {};
    return {left, box.top + l.lines.front().y, right, box.top + l.lines.back().y + l.line_height};
}

}  // namespace

// Painted from the back to the front: face, rim, corners, default border, bevel, text, focus
// rectangle. Each step covers part of the one before, so the order matters.
void paint_push_button(Painter& p, const gdi::Rect& r, const ButtonLook& look)
{
    if (r.width() < 4 || r.height() < 4)
        return;
    const COLORREF black = sys_colour(COLOR_WINDOWFRAME);
    const COLORREF face = sys_colour(COLOR_BTNFACE);
    const COLORREF shadow = sys_colour(COLOR_BTNSHADOW);
    const COLORREF light = sys_colour(COLOR_BTNHIGHLIGHT);

    p.fill(r, face);
    // The rim, one pixel in from each corner so that the corners read as rounded.
    p.hline(r.left + 1, r.right - 1, r.top, black);
    p.hline(r.left + 1, r.right - 1, r.bottom - 1, black);
    p.vline(r.left, r.top + 1, r.bottom - 1, black);
    p.vline(r.right - 1, r.top + 1, r.bottom - 1, black);
    // The face fill reached the corners too; they get the parent's colour back.
    for (auto [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}})
        p.pixel(x, y, look.parent_bk);
    // What is left inside the rim, right and bottom exclusive. A 60 by 20 button at 0, 0 gives 1,
    // 1, 59, 19, and the default border narrows that to 2, 2, 58, 18.
    gdi::Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (look.is_default) {
        p.frame(in, black);
        in = {in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    }
    int shift = 0;
    // A pressed button has a single dark line at the top and left and none below, and its text
    // moves one pixel down and right.
    if (look.pressed) {
        p.hline(in.left, in.right, in.top, shadow);
        p.vline(in.left, in.top, in.bottom, shadow);
        shift = 1;
    } else {
        p.hline(in.left, in.right - 1, in.top, light);
        p.vline(in.left, in.top, in.bottom - 1, light);
        p.hline(in.left + 1, in.right, in.bottom - 1, shadow);
        p.hline(in.left + 2, in.right, in.bottom - 2, shadow);
        p.vline(in.right - 1, in.top + 1, in.bottom, shadow);
        p.vline(in.right - 2, in.top + 2, in.bottom, shadow);
    }
    if (!look.font)
        return;
    const gdi::Rect text_box = in.offset(shift, shift);
    const gdi::Rect covered = place_text(p, text_box, look, DT_CENTER | DT_VCENTER | DT_SINGLELINE, text_colour(look));
    if (look.focused && !covered.empty()) {
        gdi::Rect f{covered.left - 2, covered.top, covered.right + 2, covered.bottom};
        // The limit comes from in, not from the shifted text box, so the focus rectangle keeps off
        // the bevel even when the text is long or the button is pressed.
        f = f.intersected({in.left + 2, in.top + 2, in.right - 2, in.bottom - 2});
        p.focus_rect(f);
    }
}

int check_box_size(const gdi::Font& font)
{
    // One less than the font's height, held between 10 and 13: a height of 16 gives 13, 12 gives
    // 11 and 8 gives 10.
    return std::clamp(font.metrics().tmHeight - 1, 10, 13);
}

void paint_check_box(Painter& p, const gdi::Rect& r, const ButtonLook& look, CheckShape shape)
{
    if (!look.font)
        return;
    const COLORREF black = sys_colour(COLOR_WINDOWFRAME);
    const COLORREF window = sys_colour(COLOR_WINDOW);
    const int size = check_box_size(*look.font);
    const int bx = look.text_left ? r.right - size : r.left;
    const int by = r.top + (r.height() - size) / 2;
    const gdi::Rect box{bx, by, bx + size, by + size};
    if (shape == CheckShape::Radio) {
        // A circle traced by its pixel rows: each row's half width from the circle equation.
        const double rad = size / 2.0;
        for (int y = 0; y < size; ++y) {
            const double dy = y + 0.5 - rad;
            const int half = static_cast<int>(std::sqrt(std::max(0.0, rad * rad - dy * dy)) + 0.5);
            const int cx = bx + size / 2;
            const int l = cx - half, rr = cx + half - (size % 2 == 0 ? 0 : -1);
            p.hline(l, rr, by + y, window);
            p.pixel(l, by + y, black);
            p.pixel(rr - 1, by + y, black);
            if (y == 0 || y == size - 1)
                p.hline(l, rr, by + y, black);
        }
        if (look.check) {
            const int d = size / 3;
            const int c0 = bx + (size - d) / 2, c1 = by + (size - d) / 2;
            p.fill({c0, c1, c0 + d, c1 + d}, black);
            p.hline(c0 + 1, c0 + d - 1, c1 - 1, black);
            p.hline(c0 + 1, c0 + d - 1, c1 + d, black);
            p.vline(c0 - 1, c1 + 1, c1 + d - 1, black);
            p.vline(c0 + d, c1 + 1, c1 + d - 1, black);
        }
    } else {
        p.fill(box, window);
        p.frame(box, black);
        if (look.check == 1) {
            for (int i = 1; i < size - 1; ++i) {
                p.pixel(bx + i, by + i, black);
                p.pixel(bx + size - 1 - i, by + i, black);
            }
        } else if (look.check == 2) {
            p.fill({bx + 2, by + 2, bx + size - 2, by + size - 2}, sys_colour(COLOR_BTNSHADOW));
        }
    }
    const gdi::Rect text_box = look.text_left ? gdi::Rect{r.left, r.top, bx - 4, r.bottom}
                                         : gdi::Rect{bx + size + 4, r.top, r.right, r.bottom};
    const gdi::Rect covered = place_text(p, text_box, look, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text_colour(look));
    // One clear pixel between the dots and the text's ink on every side: the first glyph starts
    // at the left edge, an underline runs to the end of the last and sits on the cell's last row.
    if (look.focused && !covered.empty())
        p.focus_rect(gdi::Rect{covered.left - 2, covered.top - 1, covered.right + 2, covered.bottom + 1}.intersected(r));
}

void paint_group_box(Painter& p, const gdi::Rect& r, const ButtonLook& look)
{
    const int text_h = look.font ? look.font->metrics().tmHeight : 0;
    p.frame({r.left, r.top + text_h / 2, r.right, r.bottom}, sys_colour(COLOR_WINDOWFRAME));
    if (!look.font || look.text.empty())
        return;
    const gdi::TextLayout l = gdi::layout_text(*look.font, look.text, r.width() - 16, text_h, DT_LEFT | DT_SINGLELINE);
    const gdi::Rect box{r.left + 8, r.top, r.right - 8, r.top + text_h};
    const int w = std::min(l.width, box.width());
    p.fill({box.left - 2, box.top, box.left + w + 2, box.bottom}, look.parent_bk);
    p.layout(box, *look.font, l, text_colour(look), look.text_bk);
}

}  // namespace user
