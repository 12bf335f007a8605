// The platform's own 32x32 pictures for the standard icons, drawn in the bold flat colours of
// the early nineties: a red octagonal stop sign, round signs for the exclamation, the question
// and the information, and a plain application window.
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

    // A regular octagon with flat sides at distance a from the centre: a black rim, a white
    // ring inside it, the rest in fill.
    void octagon(double a, uint32_t fill)
    {
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                const double dx = std::abs(x + 0.5 - 16.0), dy = std::abs(y + 0.5 - 16.0);
                const double d = std::max({dx, dy, (dx + dy) / std::sqrt(2.0)});
                if (d <= a)
                    set(x, y, d > a - 1.0 ? kBlack : d > a - 2.5 ? kWhite : fill);
            }
    }

    void rect(int l, int t, int r, int b, uint32_t c)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                set(x, y, c);
    }

    // A one-character text, its glyph centred on (cx, cy).
    void glyph(const IconText& t, int cx, int cy, uint32_t c)
    {
        const gdi::Glyph& g = gdi::realize_font(icon_glyph_font(t.cell)).glyph(static_cast<uint8_t>(t.text[0]));
        const int x0 = cx - g.width / 2, y0 = cy - g.height / 2;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.mask[static_cast<size_t>(y * g.width + x)])
                    set(x0 + x, y0 + y, c);
    }

    // A word, centred on (cx, cy).
    void word(const IconText& t, int cx, int cy, uint32_t c)
    {
        const gdi::Font& f = gdi::realize_font(icon_glyph_font(t.cell));
        int x = cx - f.text_width(t.text) / 2;
        for (const char* p = t.text; *p; ++p) {
            const gdi::Glyph& g = f.glyph(static_cast<uint8_t>(*p));
            const int y0 = cy - g.height / 2;
            for (int y = 0; y < g.height; ++y)
                for (int gx = 0; gx < g.width; ++gx)
                    if (g.mask[static_cast<size_t>(y * g.width + gx)])
                        set(x + gx, y0 + y, c);
            x += f.char_width(static_cast<uint8_t>(*p));
        }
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
    c.octagon(15.5, kRed);
    c.word(kStopText, 16, 16, kWhite);
    return c.take();
}

IconObject exclamation()
{
    Canvas c;
    c.disc(15.5, kYellow);
    c.glyph(kExclamationText, 16, 16, kBlack);
    return c.take();
}

IconObject question()
{
    Canvas c;
    c.disc(15.5, kWhite);
    c.glyph(kQuestionText, 16, 16, kNavy);
    return c.take();
}

IconObject asterisk()
{
    Canvas c;
    c.disc(15.5, kWhite);
    c.glyph(kInformationText, 16, 16, kBlue);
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
