// Windows-1252, the module's code page, against Unicode: the conversion made at the display edge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace display {

// The 1252 byte for a code point; nullopt when the code page lacks it. NUL maps to 0.
std::optional<uint8_t> cp1252_from_unicode(char32_t c);
char32_t unicode_from_cp1252(uint8_t b);   // U+FFFD for the five unassigned bytes

// Decodes UTF-8; nullopt for malformed input. On success each code point is appended.
std::optional<std::u32string> decode_utf8(std::string_view text);

}  // namespace display
