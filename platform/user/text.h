// Text helpers the USER files share: Windows-1252 capitals and Win16-style copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace user {

uint8_t upper_ansi(uint8_t ch);   // a Windows-1252 character's capital, as AnsiUpper makes it
// Win16 style: at most size - 1 characters and a zero; nothing for a null buffer or size 0.
// The characters copied.
size_t copy_text(std::string_view text, char* buffer, size_t size);

}  // namespace user
