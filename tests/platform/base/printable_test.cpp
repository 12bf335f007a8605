// Input quoted in a message cannot reach the terminal as control bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/printable.h"

namespace {

TEST(Printable, ControlBytesAndBrokenUtf8AreEscapedTextStays)
{
    using namespace std::string_literals;
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        {"plain /path/x.png 'quoted'", "plain /path/x.png 'quoted'"},
        {"a\0b"s, "a\\x00b"},
        {"\x1b[31mred\x07", "\\x1B[31mred\\x07"},          // colour and bell
        {"line\nnext\r\tend\x7f", "line\\nnext\\r\\tend\\x7F"},
        {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},   // UTF-8 stays
        {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},                 // U+009B, the one-byte CSI
        {"\xE4\xF6", "\\xE4\\xF6"},                        // Windows-1252, not UTF-8
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(base::printable(c.in), c.out);
    }
}

}  // namespace
