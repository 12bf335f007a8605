// Laying out formatted text by DrawText's rules.
#include "text_layout.h"

#include <algorithm>

#include "platform/api/winuser.h"

namespace gdi {

namespace {

// Turns a string into lines of positioned text pieces and underline spans, relative to the box's
// top left corner. layout_text first resolves the '&' prefixes, then cuts the characters into
// index ranges at line breaks and, when wrapping, at blanks; make_line places each range, and
// alignment shifts the result. One LineMeasure serves both wrapping and placing, so the two agree
// on widths. strip_prefixes needs only the prefix step.
struct Ch {
    char c;
    bool marked;   // a mnemonic: drawn underlined
};

// Holds a reference to the font, so it must not outlive it.
class LineMeasure {
public:
    LineMeasure(const Font& font, unsigned format)
        : m_font(font),
          m_expand_tabs((format & DT_EXPANDTABS) != 0)
    {
        // With DT_TABSTOP the tab size in characters sits in bits 8 to 15, so 0x0480 means 4. Both
        // factors are at least 1, which keeps advance from dividing by zero.
        const int chars = (format & DT_TABSTOP) ? ((format >> 8) & 0xFF) : 8;
        m_tab = std::max(1, chars) * std::max<int>(1, font.metrics().tmAveCharWidth);
    }
    // The pen position after ch when it starts at x.
    int advance(int x, char ch) const
    {
        // Moves to the next stop strictly beyond x: with stops every 40, 39 goes to 40 and 40 goes
        // to 80.
        if (ch == '\t' && m_expand_tabs)
            return (x / m_tab + 1) * m_tab;
        // The cast keeps characters above 127 from turning into negative codes.
        return x + m_font.char_width(static_cast<uint8_t>(ch));
    }
    bool expands_tabs() const { return m_expand_tabs; }

private:
    const Font& m_font;
    bool m_expand_tabs;
    int m_tab;
};

// "Save && E&xit" becomes "Save & Exit" with only the x marked.
std::vector<Ch> resolve_prefixes(std::string_view text, bool prefixes)
{
    std::vector<Ch> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == '&') {
            if (i + 1 >= text.size())
                break;   // a trailing '&' marks nothing
            ++i;
            out.push_back({text[i], text[i] != '&'});
            continue;
        }
        out.push_back({text[i], false});
    }
    return out;
}

bool is_break(char c) { return c == '\n' || c == '\r'; }

// Only an expanded tab splits a line into pieces. With 8-pixel characters and stops every 64,
// "ab", a tab and "c" give "ab" at 0, "c" at 64 and a width of 72.
TextLine make_line(const std::vector<Ch>& s, size_t from, size_t to, const LineMeasure& m, const Font& font)
{
    TextLine line;
    int x = 0;
    TextPiece piece;
    for (size_t i = from; i < to; ++i) {
        const int next = m.advance(x, s[i].c);
        if (s[i].c == '\t' && m.expands_tabs()) {
            if (!piece.text.empty())
                line.pieces.push_back(std::move(piece));
            // Also gives piece a known state again after the move.
            piece = TextPiece{next, {}};
        } else {
            if (piece.text.empty())
                piece.x = x;
            piece.text += s[i].c;
            if (s[i].marked)
                line.underlines.push_back({x, font.char_width(static_cast<uint8_t>(s[i].c))});
        }
        x = next;
    }
    if (!piece.text.empty())
        line.pieces.push_back(std::move(piece));
    line.width = x;
    return line;
}

}  // namespace

Unprefixed strip_prefixes(std::string_view text)
{
    Unprefixed out;
    for (const Ch& c : resolve_prefixes(text, true)) {
        // The last marked character wins, as an index into the stripped text: "&a&b" yields 1.
        if (c.marked)
            out.mnemonic = out.text.size();
        out.text += c.c;
    }
    return out;
}

// Empty text still gives one empty line, and without DT_SINGLELINE a break at the very end adds
// another.
TextLayout layout_text(const Font& font, std::string_view text, int rect_width, int rect_height, unsigned format)
{
    const TEXTMETRIC& tm = font.metrics();
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = !single && (format & DT_WORDBREAK) != 0;
    const LineMeasure measure(font, format);
    const std::vector<Ch> s = resolve_prefixes(text, (format & DT_NOPREFIX) == 0);

    TextLayout out;
    out.line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);

    // [from, to) ranges of s, one per line.
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t i = 0;
    while (true) {
        size_t end = i;
        if (single) {
            end = s.size();
        } else {
            while (end < s.size() && !is_break(s[end].c))
                ++end;
        }
        if (!wrap) {
            ranges.emplace_back(i, end);
        } else {
            // Greedy fill: a line ends before the last blank run that still fits; a word wider
            // than the box stands alone on its line and is clipped, never split.
            size_t start = i;
            while (true) {
                size_t pos = start, last_break = std::string::npos;
                int x = 0;
                while (pos < end) {
                    // Requiring pos > start keeps a break from falling at the line's start, so
                    // each wrapped line takes at least one character and the loop advances.
                    if (s[pos].c == ' ' && pos > start && s[pos - 1].c != ' ')
                        last_break = pos;
                    x = measure.advance(x, s[pos].c);
                    // Blanks may overhang the edge; only a visible character forces the wrap. At 8
                    // pixels each in a box of 60, "one two three" passes 60 at the second blank
                    // (64) but breaks at the "t" (72), back at that blank, leaving "one two".
                    if (x > rect_width && s[pos].c != ' ' && last_break != std::string::npos)
                        break;
                    ++pos;
                }
                if (pos >= end) {
                    ranges.emplace_back(start, end);
                    break;
                }
                ranges.emplace_back(start, last_break);
                start = last_break;
                // The blanks at a wrap belong to neither line, and if nothing follows them no
                // empty line is added. Blanks that open a paragraph are kept.
                while (start < end && s[start].c == ' ')
                    ++start;
                if (start >= end)
                    break;
            }
        }
        if (single || end >= s.size())
            break;
        // "\r\n" is one break, as are a lone "\n" and a lone "\r".
        i = end + ((s[end].c == '\r' && end + 1 < s.size() && s[end + 1].c == '\n') ? 2 : 1);
    }

    int y = 0;
    for (auto [from, to] : ranges) {
        std::vector<Ch> line_chars;
        const std::vector<Ch>* src = &s;
        if (single) {   // in one line the breaks have no picture
            for (size_t k = from; k < to; ++k)
                if (!is_break(s[k].c))
                    line_chars.push_back(s[k]);
            src = &line_chars;
            from = 0;
            to = line_chars.size();
        }
        TextLine line = make_line(*src, from, to, measure, font);
        int dx = 0;
        // A line wider than the box gets a negative shift: 140 in 100 centres at -20 and overhangs
        // both sides equally.
        if (format & DT_CENTER)
            dx = (rect_width - line.width) / 2;
        else if (format & DT_RIGHT)
            dx = rect_width - line.width;
        for (TextPiece& p : line.pieces)
            p.x += dx;
        for (TextSpan& u : line.underlines)
            u.x += dx;
        line.y = y;
        y += out.line_height;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.height = y;
    // Vertical alignment applies to single-line text alone: a height of 16 centred in 40 moves
    // down by 12.
    if (single && !out.lines.empty()) {
        int dy = 0;
        if (format & DT_VCENTER)
            dy = (rect_height - out.height) / 2;
        else if (format & DT_BOTTOM)
            dy = rect_height - out.height;
        for (TextLine& l : out.lines)
            l.y += dy;
    }
    return out;
}

}  // namespace gdi
