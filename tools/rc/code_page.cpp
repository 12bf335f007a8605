// Windows-1252 from Unicode: Latin-1 plus the 0x80..0x9F block of typographic characters.
#include "code_page.h"

namespace rc {

namespace {
// Code points of 0x80..0x9F; 0 where 1252 leaves the byte undefined.
constexpr char32_t kHighBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
}  // namespace

// Latin-1 code points outside 0x80..0x9F keep their value as the byte; the others are looked up in
// kHighBlock, so U+20AC gives 0x80 and U+2122, at index 25, gives 0x99.
std::optional<unsigned char> cp1252_from_unicode(char32_t cp)
{
    // U+0080..U+009F must not pass through unchanged, because 1252 gives those byte values other
    // meanings.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighBlock[i] != 0 && kHighBlock[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// pos must be below text.size() on entry and moves only on success, so after nullopt the caller
// has to step on or stop.
std::optional<char32_t> decode_utf8(const std::string& text, size_t& pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int extra;
    char32_t cp;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (pos + static_cast<size_t>(extra) >= text.size())
        return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + static_cast<size_t>(i));
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        // Six more bits per continuation byte: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest value allowed for each count of extra bytes: C0 80 decodes to 0, below 0x80, and is
    // refused.
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;   // overlong forms and surrogates are not characters
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace rc
