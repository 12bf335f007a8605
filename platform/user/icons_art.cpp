// The platform's own 32x32 pictures for the standard icons, drawn in the bold flat colours of
// the early nineties: a red stop disc, a yellow warning triangle, a question balloon, an
// information disc and a plain application window.
#include "icons_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/api/winuser.h"
#include "gdi_view.h"
#include "icons.h"

namespace user {

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kNavy = 0xFF000080;
constexpr uint32_t kGrey = 0xFF808080;

class Canvas {
public:
    Canvas() { m_icon.argb.assign(kIconSize * kIconSize, kClear); m_icon.shared = true; }

    void set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < kIconSize && y < kIconSize)
            m_icon.argb[static_cast<size_t>(y * kIconSize + x)] = c;
    }
    uint32_t get(int x, int y) const { return m_icon.argb[static_cast<size_t>(y * kIconSize + x)]; }

    // A disc of radius r about the centre of the 32x32 box, outlined in black.
    void disc(double r, uint32_t fill)
    {
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                const double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
                if (d <= r)
                    set(x, y, d > r - 1.2 ? kBlack : fill);
            }
    }

    // A line of the given thickness between pixel centres.
    void line(double x0, double y0, double x1, double y1, double thick, uint32_t c)
    {
        const double len2 = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                double t = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / len2;
                t = std::clamp(t, 0.0, 1.0);
                const double px = x0 + t * (x1 - x0) - x, py = y0 + t * (y1 - y0) - y;
                if (px * px + py * py <= thick * thick / 4.0)
                    set(x, y, c);
            }
    }

    void rect(int l, int t, int r, int b, uint32_t c)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                set(x, y, c);
    }

    // One character of a large bold sans, centred on (cx, cy).
    void glyph(char ch, int cell, int cx, int cy, uint32_t c)
    {
        const gdi::Glyph& g = gdi::realize_font(icon_glyph_font(cell)).glyph(static_cast<uint8_t>(ch));
        const int x0 = cx - g.width / 2, y0 = cy - g.height / 2;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.mask[static_cast<size_t>(y * g.width + x)])
                    set(x0 + x, y0 + y, c);
    }

    IconObject take() { return std::move(m_icon); }

private:
    IconObject m_icon;
};

}  // namespace

LOGFONT icon_glyph_font(int cell)
{
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(cell);
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

namespace {

IconObject hand()
{
    Canvas c;
    c.disc(15.5, kRed);
    c.line(10, 10, 21, 21, 3.6, kWhite);
    c.line(21, 10, 10, 21, 3.6, kWhite);
    return c.take();
}

IconObject exclamation()
{
    Canvas c;
    // A triangle standing on the bottom edge, apex at the top centre, black rim.
    for (int y = 1; y < 31; ++y) {
        const double half = (y - 1) * 15.5 / 29.0 + 0.5;
        const int l = static_cast<int>(std::floor(16.0 - half)), r = static_cast<int>(std::ceil(16.0 + half));
        for (int x = l; x < r; ++x)
            c.set(x, y, (x == l || x == r - 1 || y >= 29) ? kBlack : kYellow);
    }
    c.glyph('!', 24, 16, 19, kBlack);
    return c.take();
}

IconObject question()
{
    Canvas c;
    c.disc(15.5, kWhite);
    c.glyph('?', 30, 16, 16, kNavy);
    return c.take();
}

IconObject asterisk()
{
    Canvas c;
    c.disc(15.5, kBlue);
    c.glyph('i', 30, 16, 16, kWhite);
    return c.take();
}

IconObject application()
{
    Canvas c;
    c.rect(2, 4, 30, 28, kBlack);
    c.rect(3, 5, 29, 27, kWhite);
    c.rect(3, 5, 29, 10, kNavy);
    c.rect(4, 6, 8, 9, kGrey);      // the system-menu box
    c.rect(3, 10, 29, 11, kBlack);
    return c.take();
}

}  // namespace

std::optional<IconObject> paint_standard_icon(WORD id)
{
    switch (id) {
    case IDI_HAND_ID: return hand();
    case IDI_EXCLAMATION_ID: return exclamation();
    case IDI_QUESTION_ID: return question();
    case IDI_ASTERISK_ID: return asterisk();
    case IDI_APPLICATION_ID: return application();
    }
    return std::nullopt;
}

}  // namespace user
