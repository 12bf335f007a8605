// Conversion of script text to the module's Windows-1252 bytes.
#pragma once

#include <optional>
#include <string>

namespace rc {

// The Windows-1252 byte for a Unicode code point, or nullopt when 1252 has no such character.
std::optional<unsigned char> cp1252_from_unicode(char32_t code_point);

// Decodes one UTF-8 sequence at text[pos]; advances pos. nullopt for a malformed sequence.
std::optional<char32_t> decode_utf8(const std::string& text, size_t& pos);

}  // namespace rc
