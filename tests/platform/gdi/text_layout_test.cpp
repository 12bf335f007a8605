// DrawText's layout rules: prefixes, breaks, wrapping, alignment, tabs.
#include <gtest/gtest.h>

#include "platform/api/winuser.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_layout.h"

namespace {

// Passes strings and DT_ flags to the layout step, which returns lines made of positioned pieces
// and underlines, and compares these without drawing anything. Expected positions are worked out
// from the widths and metrics of the same dialog font, so they hold whatever its exact glyph
// widths are. Where only the wording of lines matters, line_texts reduces a layout to plain
// strings.
const gdi::Font& dlg_font() { return gdi::realize_font(gdi::logfont_for_points("Arial", 8)); }

// Pieces are joined without a separator, and a line that has no text still gives an empty string,
// so blank lines keep their place in the result.
std::vector<std::string> line_texts(const gdi::TextLayout& l)
{
    std::vector<std::string> out;
    for (const gdi::TextLine& line : l.lines) {
        std::string t;
        for (const gdi::TextPiece& p : line.pieces)
            t += p.text;
        out.push_back(t);
    }
    return out;
}

}  // namespace

TEST(TextLayout, PrefixesResolveToAMnemonic)
{
    // The mnemonic is an index into the resolved text, not the input. In "&&&Abbruch" the first
    // two signs make one literal '&' and the third marks 'A', which is then at index 1.
    const struct Case { const char* in; const char* text; size_t mnemonic; } cases[] = {
        {"&OK", "OK", 0},
        {"Anfangs-&X-Position:", "Anfangs-X-Position:", 8},
        {"Fish && Chips", "Fish & Chips", std::string::npos},
        {"&&&Abbruch", "&Abbruch", 1},
        {"trailing&", "trailing", std::string::npos},
        {"", "", std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const gdi::Unprefixed u = gdi::strip_prefixes(c.in);
        EXPECT_EQ(u.text, c.text);
        EXPECT_EQ(u.mnemonic, c.mnemonic);
    }
}

TEST(TextLayout, MnemonicIsUnderlinedUnderItsCharacterUnlessNoPrefix)
{
    const gdi::Font& f = dlg_font();
    const gdi::TextLayout l = gdi::layout_text(f, "Ge&schwindigkeit", 200, 20, DT_LEFT);
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.lines[0].underlines.size(), 1u);
    // The underline starts where the text before it ends, measured without the removed '&'.
    EXPECT_EQ(l.lines[0].underlines[0].x, f.text_width("Ge"));
    EXPECT_EQ(l.lines[0].underlines[0].width, f.char_width('s'));
    EXPECT_EQ(l.width, f.text_width("Geschwindigkeit"));

    const gdi::TextLayout raw = gdi::layout_text(f, "Ge&schwindigkeit", 200, 20, DT_NOPREFIX);
    EXPECT_TRUE(raw.lines[0].underlines.empty());
    EXPECT_EQ(line_texts(raw)[0], "Ge&schwindigkeit");
}

TEST(TextLayout, LineBreaksAndWordWrap)
{
    const gdi::Font& f = dlg_font();
    const int h = f.metrics().tmHeight;
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and "fe" would become part of it.
    const char* notice = "Falsches Kennwort!\n\nPr\xFC" "fen Sie bitte das Kennwort und versuchen Sie es erneut.";
    // 140 * 5 / 4 is 175, the width limit checked for the wrapped lines below.
    const gdi::TextLayout l = gdi::layout_text(f, notice, 140 * 5 / 4, 0, DT_WORDBREAK);
    const std::vector<std::string> lines = line_texts(l);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Falsches Kennwort!");
    EXPECT_EQ(lines[1], "");
    // Starting at 2 skips the blank line, on which front() and back() would be undefined.
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_LE(f.text_width(lines[i]), 175) << lines[i];
        EXPECT_NE(lines[i].front(), ' ');
        EXPECT_NE(lines[i].back(), ' ');
    }
    // A blank line takes a full line height, so the third line starts at 2 * h.
    EXPECT_EQ(l.height, int(lines.size()) * h);
    EXPECT_EQ(l.lines[2].y, 2 * h);

    struct Case { const char* text; unsigned format; std::vector<std::string> lines; };
    // CR LF counts as one break, while a lone CR or LF is a break of its own. DT_SINGLELINE drops
    // the break characters without putting a space in their place, which gives "ab".
    const Case cases[] = {
        {"a\r\nb\rc\nd", DT_LEFT, {"a", "b", "c", "d"}},
        {"a\r\nb", DT_SINGLELINE, {"ab"}},
        {"one two", DT_LEFT, {"one two"}},                       // no wrapping without DT_WORDBREAK
        {"Unzerbrechlichkeit x", DT_WORDBREAK, {"Unzerbrechlichkeit", "x"}},   // too long a word stays whole
        {"", DT_LEFT, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The box is only 20 wide, so "one two" stays on one line because of its flags and not
        // because it fits.
        EXPECT_EQ(line_texts(gdi::layout_text(f, c.text, 20, 0, c.format)), c.lines);
    }
}

TEST(TextLayout, AlignmentWithinTheBox)
{
    const gdi::Font& f = dlg_font();
    const int w = f.text_width("OK");
    const int h = f.metrics().tmHeight;
    const struct Case { unsigned format; int x; int y; } cases[] = {
        {DT_LEFT | DT_SINGLELINE, 0, 0},
        {DT_CENTER | DT_SINGLELINE, (60 - w) / 2, 0},
        {DT_RIGHT | DT_SINGLELINE, 60 - w, 0},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, (60 - w) / 2, (30 - h) / 2},
        {DT_BOTTOM | DT_SINGLELINE, 0, 30 - h},
        {DT_VCENTER, 0, 0},   // vertical placement needs a single line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const gdi::TextLayout l = gdi::layout_text(f, "&OK", 60, 30, c.format);
        EXPECT_EQ(l.lines[0].pieces[0].x, c.x);
        EXPECT_EQ(l.lines[0].y, c.y);
        EXPECT_EQ(l.lines[0].underlines[0].x, c.x);
    }
}

TEST(TextLayout, TabsExpandToStopsOfEightAverageCharacters)
{
    const gdi::Font& f = dlg_font();
    const int stop = 8 * f.metrics().tmAveCharWidth;
    const gdi::TextLayout l = gdi::layout_text(f, "a\tb\t\tc", 500, 0, DT_EXPANDTABS);
    // Two tabs in a row add no empty piece between them; the second only moves the next piece one
    // stop further, so 'c' lands on stop 3.
    ASSERT_EQ(l.lines[0].pieces.size(), 3u);
    EXPECT_EQ(l.lines[0].pieces[1].x, stop);
    EXPECT_EQ(l.lines[0].pieces[2].x, 3 * stop);
    // With DT_TABSTOP, bits 8 to 15 of the format hold the characters per stop, so 4 << 8 replaces
    // the default of 8 with 4.
    const gdi::TextLayout four = gdi::layout_text(f, "a\tb", 500, 0, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_EQ(four.lines[0].pieces[1].x, 4 * f.metrics().tmAveCharWidth);
    // Without DT_EXPANDTABS a tab is a character like any other.
    EXPECT_EQ(gdi::layout_text(f, "a\tb", 500, 0, DT_LEFT).lines[0].pieces.size(), 1u);
}
