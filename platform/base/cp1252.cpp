// The 1252 table: Latin-1 from 0xA0 up, typographic marks in 0x80..0x9F; and UTF-8 both ways.
#include "cp1252.h"

namespace base {

namespace {
// 0x80..0x9F; 0 marks an unassigned byte.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
}  // namespace

char32_t unicode_from_cp1252(uint8_t byte)
{
    // Outside 0x80..0x9F the byte and the code point are the same number.
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t c = kHigh[byte - 0x80];
    return c ? c : 0xFFFD;
}

std::optional<uint8_t> cp1252_from_unicode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<uint8_t>(c);
    // The index gives the byte back: U+20AC sits at 0, so it becomes 0x80. Code points 0x80..0x9F
    // also come here and match nothing, since the table holds no value that low.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == c)
            return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

std::optional<char32_t> decode_utf8_at(std::string_view text, size_t& pos)
{
    // The caller must keep pos below text.size(); nothing here checks for the end of the text
    // before this read.
    const auto b0 = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // The last continuation byte is at pos + extra and must lie inside the text: a three-byte lead
    // at 0 in a text of 2 bytes gives 2 >= 2 and is refused.
    if (pos + static_cast<size_t>(extra) >= text.size())
        return std::nullopt;   // cut off in the middle of a sequence
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest value that needs each length, indexed by the number of continuation bytes. C0
    // 80 decodes to 0 with extra = 1, which is below 0x80, so this overlong NUL is refused.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    // Moves only after every check has passed, so a failed call leaves pos at the start of the bad
    // sequence.
    pos += static_cast<size_t>(extra) + 1;
    return c;
}

std::optional<std::u32string> decode_utf8(std::string_view text)
{
    std::u32string out;
    // decode_utf8_at advances pos by at least one byte or fails, so the loop ends; empty text
    // gives an empty string, not nullopt.
    for (size_t pos = 0; pos < text.size();) {
        auto c = decode_utf8_at(text, pos);
        if (!c)
            return std::nullopt;
        out += *c;
    }
    return out;
}

std::string utf8_from_cp1252(std::string_view text)
{
    std::string out;
    for (const char byte : text) {
        const char32_t c = unicode_from_cp1252(static_cast<uint8_t>(byte));
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes are enough, as no table value exceeds 0xFFFF. Byte 0x80 is U+20AC and
            // comes out as E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace base
