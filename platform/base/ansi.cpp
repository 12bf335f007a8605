// Windows-1252 letter case: the pairs of the code page and comparisons that ignore case.
#include "ansi.h"

namespace base {

// Letters with both cases in 1252: ASCII, the Latin-1 block 0xC0..0xDE / 0xE0..0xFE except the
// multiplication and division signs, and the pairs Š/š, Œ/œ, Ž/ž, Ÿ/ÿ. ß and µ have no capital.
unsigned char ansi_upper(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    }
    return c;
}

unsigned char ansi_lower(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    }
    return c;
}

int ansi_compare_nocase(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int ca = ansi_upper(static_cast<unsigned char>(a[i]));
        int cb = ansi_upper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool ansi_equal_nocase(std::string_view a, std::string_view b) { return ansi_compare_nocase(a, b) == 0; }

}  // namespace base
