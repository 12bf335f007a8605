// Text helpers the USER files share: case folding and Win16-style copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace user {

std::string upper_ascii(std::string_view s);
uint8_t upper_ansi(uint8_t ch);   // a Windows-1252 character's capital, as AnsiUpper makes it
bool equal_nocase(std::string_view a, std::string_view b);
// Win16 style: at most size - 1 characters and a zero; nothing for a null buffer or size 0.
// The characters copied.
size_t copy_text(std::string_view text, char* buffer, size_t size);

}  // namespace user
