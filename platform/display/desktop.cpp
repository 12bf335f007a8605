// Draws the built-in desktop picture procedurally, and fits a given one to the screen.
#include "desktop.h"

#include <algorithm>
#include <memory>

namespace display {

namespace {

constexpr uint32_t kTeal = 0x008080;
constexpr uint32_t kTealDark = 0x006A6A;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kDarkGrey = 0x808080;
constexpr uint32_t kNavy = 0x000080;

void fill(surface::Surface& s, surface::Rect r, uint32_t colour)
{
    r = r.intersected(s.bounds());
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(s.row(y) + r.left, s.row(y) + r.right, colour);
}

void frame(surface::Surface& s, surface::Rect r, uint32_t colour)
{
    fill(s, {r.left, r.top, r.right, r.top + 1}, colour);
    fill(s, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fill(s, {r.left, r.top, r.left + 1, r.bottom}, colour);
    fill(s, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A raised button face: white top-left, dark grey bottom-right.
void bevel(surface::Surface& s, surface::Rect r)
{
    fill(s, r, kGrey);
    fill(s, {r.left, r.top, r.right, r.top + 1}, kWhite);
    fill(s, {r.left, r.top, r.left + 1, r.bottom}, kWhite);
    fill(s, {r.left, r.bottom - 1, r.right, r.bottom}, kDarkGrey);
    fill(s, {r.right - 1, r.top, r.right, r.bottom}, kDarkGrey);
}

// A solid black triangle centred in a button, pointing up (maximise) or down (minimise).
void arrow(surface::Surface& s, surface::Rect button, bool up)
{
    const int rows = std::max(1, button.height() / 4);
    const int cx = (button.left + button.right - 1) / 2;
    const int top = button.top + (button.height() - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int half = up ? i : rows - 1 - i;
        fill(s, {cx - half, top + i, cx + half + 1, top + i + 1}, kBlack);
    }
}

// A program icon: a coloured tile with a dark outline and a label bar underneath.
void icon(surface::Surface& s, int x, int y, int size, uint32_t colour, uint32_t label)
{
    fill(s, {x, y, x + size, y + size}, colour);
    frame(s, {x, y, x + size, y + size}, kBlack);
    fill(s, {x + size / 4, y + size / 4, x + size * 3 / 4, y + size / 2}, kWhite);
    fill(s, {x - size / 4, y + size + 3, x + size + size / 4, y + size + 3 + std::max(2, size / 6)}, label);
}

struct WindowLook {
    surface::Rect box;
    bool active;
    int title;   // title bar height
};

// Frame, caption with its menu and size boxes, and a white client area; returns the client.
surface::Rect window(surface::Surface& s, const WindowLook& w)
{
    const surface::Rect& b = w.box;
    const int border = std::max(2, w.title / 5);
    // Only the border is grey: caption and client cover the rest, and a 4K desktop need not be
    // painted twice.
    fill(s, {b.left, b.top, b.right, b.top + border}, kGrey);
    fill(s, {b.left, b.bottom - border, b.right, b.bottom}, kGrey);
    fill(s, {b.left, b.top + border, b.left + border, b.bottom - border}, kGrey);
    fill(s, {b.right - border, b.top + border, b.right, b.bottom - border}, kGrey);
    frame(s, b, kBlack);
    const surface::Rect caption{b.left + border, b.top + border, b.right - border, b.top + border + w.title};
    fill(s, caption, w.active ? kNavy : kWhite);
    frame(s, caption, kBlack);
    // The system-menu box on the left, minimise and maximise on the right.
    bevel(s, {caption.left, caption.top, caption.left + w.title, caption.bottom});
    fill(s, {caption.left + w.title / 4, caption.top + w.title / 2 - 1, caption.left + w.title * 3 / 4,
             caption.top + w.title / 2 + 1},
         kBlack);
    const surface::Rect minimise{caption.right - 2 * w.title, caption.top, caption.right - w.title, caption.bottom};
    const surface::Rect maximise{caption.right - w.title, caption.top, caption.right, caption.bottom};
    bevel(s, minimise);
    arrow(s, minimise, false);
    bevel(s, maximise);
    arrow(s, maximise, true);
    // The title text, as a bar centred in the caption.
    const int cx = (caption.left + caption.right) / 2;
    const int half = std::max(4, caption.width() / 6);
    fill(s, {cx - half, caption.top + w.title / 3, cx + half, caption.bottom - w.title / 3},
         w.active ? kWhite : kBlack);
    surface::Rect client{b.left + border, caption.bottom, b.right - border, b.bottom - border};
    fill(s, client, kWhite);
    frame(s, client, kBlack);
    return client;
}

}  // namespace

void draw_desktop(surface::Surface& s)
{
    const int width = s.width();
    const int height = s.height();
    // A sparse diamond weave, one per 8x8 cell, so large flat areas do not look empty. Each of
    // the eight row kinds is built once and copied, which keeps a 4K screen to a few memcpys.
    std::vector<uint32_t> kinds(static_cast<size_t>(width) * 8);
    for (int k = 0; k < 8; ++k) {
        const int dy = k < 4 ? k : 8 - k;
        for (int x = 0; x < width; ++x) {
            const int dx = x % 8 < 4 ? x % 8 : 8 - x % 8;
            kinds[static_cast<size_t>(k) * width + x] = dx + dy == 4 ? kTealDark : kTeal;
        }
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(kinds.data() + static_cast<size_t>(y % 8) * width, width, s.row(y));

    const int unit = std::max(1, std::min(width, height) / 24);   // 20 px at 640x480
    const int title = std::max(6, unit);

    // The program manager: active, with two rows of program icons.
    const WindowLook manager{{width / 12, height / 12, width * 8 / 12, height * 7 / 12}, true, title};
    const surface::Rect client = window(s, manager);
    const int icon_size = std::max(4, unit * 3 / 2);
    const uint32_t colours[] = {0xFFFF00, 0x00C000, 0xFF0000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0x808000};
    int k = 0;
    for (int y = client.top + unit; y + icon_size * 2 < client.bottom; y += icon_size * 3) {
        for (int x = client.left + unit; x + icon_size * 2 < client.right; x += icon_size * 3)
            icon(s, x, y, icon_size, colours[k++ % 7], kBlack);
    }

    // An inactive file list overlapping it on the lower right.
    const WindowLook files{{width * 5 / 12, height * 5 / 12, width * 11 / 12, height * 10 / 12}, false, title};
    const surface::Rect list = window(s, files);
    for (int y = list.top + unit / 2 + 1, i = 0; y + 2 < list.bottom - 1; y += std::max(4, unit), ++i)
        fill(s, {list.left + unit, y, list.left + unit + (list.width() - 2 * unit) * (3 + i % 4) / 7, y + std::max(2, unit / 3)},
             i == 1 ? kNavy : kDarkGrey);

    // Minimised programs along the bottom edge, labels in white on the desktop.
    for (int i = 0; i < 4; ++i)
        icon(s, unit * 2 + i * icon_size * 3, height - icon_size * 2 - unit, icon_size, colours[(i + 3) % 7], kWhite);
}

surface::Surface make_desktop(int width, int height)
{
    surface::Surface s(width, height);
    draw_desktop(s);
    s.take_changes();
    return s;
}

namespace {

void fit_desktop(const surface::Surface& picture, surface::Surface& into)
{
    const int w = std::min(into.width(), picture.width());
    for (int y = 0; y < into.height(); ++y) {
        uint32_t* row = into.row(y);
        if (y < picture.height()) {
            std::copy_n(picture.row(y), w, row);
            std::fill(row + w, row + into.width(), 0u);
        } else {
            std::fill(row, row + into.width(), 0u);
        }
    }
}

}  // namespace

DesktopSource builtin_desktop()
{
    return [](surface::Surface& into) { draw_desktop(into); };
}

DesktopSource picture_desktop(surface::Surface picture)
{
    auto kept = std::make_shared<const surface::Surface>(std::move(picture));
    return [kept](surface::Surface& into) { fit_desktop(*kept, into); };
}

}  // namespace display
