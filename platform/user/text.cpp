// Text helpers the USER files share: case folding and Win16-style copies into a caller's buffer.
#include "text.h"

#include <algorithm>
#include <cstring>

#include "platform/api/windows.h"

namespace user {

uint8_t upper_ansi(uint8_t ch)
{
    char s[2] = {static_cast<char>(ch), 0};
    AnsiUpper(s);
    return static_cast<uint8_t>(s[0]);
}


size_t copy_text(std::string_view text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

}  // namespace user
