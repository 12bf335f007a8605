// Text helpers the USER files share: case folding and Win16-style copies into a caller's buffer.
#include "text.h"

#include <algorithm>
#include <cstring>

#include "platform/api/windows.h"

namespace user {

std::string upper_ascii(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

uint8_t upper_ansi(uint8_t ch)
{
    char s[2] = {static_cast<char>(ch), 0};
    AnsiUpper(s);
    return static_cast<uint8_t>(s[0]);
}

bool equal_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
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
