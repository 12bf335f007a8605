// Windows-1252, the module's code page, against Unicode: one table for the display edge, the
// resource compiler and the fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The code point of a 1252 byte; U+FFFD for the five bytes the code page leaves unassigned.
char32_t unicode_from_cp1252(uint8_t byte);
// The 1252 byte for a code point; nullopt when the code page lacks it. NUL maps to 0.
std::optional<uint8_t> cp1252_from_unicode(char32_t c);

// Decodes the UTF-8 sequence at text[pos] and moves pos past it; nullopt (pos unchanged) for a
// malformed, overlong or cut-off sequence, a surrogate or a value past Unicode.
std::optional<char32_t> decode_utf8_at(std::string_view text, size_t& pos);
// The whole text; nullopt when any of it is malformed.
std::optional<std::u32string> decode_utf8(std::string_view text);
// Windows-1252 text as UTF-8, for a desktop that shows it (a window's title).
std::string utf8_from_cp1252(std::string_view text);

}  // namespace base
