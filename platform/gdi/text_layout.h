// Laying out formatted text (DrawText's rules): mnemonic prefixes, line breaks, word wrapping,
// tab expansion and alignment within a rectangle, measured with one font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "font.h"

namespace gdi {

struct TextPiece {
    int x = 0;            // from the rectangle's left edge
    std::string text;     // no tabs, no prefix characters
};

struct TextSpan {
    int x = 0;
    int width = 0;
};

struct TextLine {
    int y = 0;                          // from the rectangle's top edge
    int width = 0;
    std::vector<TextPiece> pieces;
    std::vector<TextSpan> underlines;   // mnemonic characters
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;    // of the widest line
    int height = 0;   // of all lines
    int line_height = 0;
};

// format: the DT_* flags. rect_width and rect_height are the box the text is placed in
// (DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM and DT_WORDBREAK use them).
TextLayout layout_text(const Font& font, std::string_view text, int rect_width, int rect_height, unsigned format);

// The text with its mnemonic prefixes resolved ("&&" is one '&', a lone '&' marks the next
// character) and the index of the character the last single '&' marked, or npos.
struct Unprefixed {
    std::string text;
    size_t mnemonic = std::string::npos;
};
Unprefixed strip_prefixes(std::string_view text);

}  // namespace gdi
