// Escaping of quoted input for messages on a terminal.
#include "printable.h"

#include <cstdio>

#include "cp1252.h"

namespace base {

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Unsigned, since where char is signed a byte such as 0xC2 would turn negative and miss
        // the 0x80 test below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            size_t end = i;
            const auto cp = decode_utf8_at(text, end);
            if (cp && *cp >= 0xA0) {   // U+0080..U+009F are control characters too
                out.append(text.substr(i, end - i));
                i = end;
                continue;
            }
        }
        // A rejected sequence also lands here and gives up one byte per turn: U+0085, bytes C2 85,
        // comes out as \xC2\x85.
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: {
            // An escape takes four characters and the terminator, as c never exceeds 0xFF.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
        }
        ++i;
    }
    return out;
}

}  // namespace base
