// ANSI text functions, wsprintf, and the module's text as the desktop shows it.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/api/winkernel.h"
#include "platform/base/cp1252.h"

namespace {

TEST(Text, AnsiUpperAndLowerCoverWindows1252Letters)
{
    struct Case { const char* lower; const char* upper; };
    const Case cases[] = {
        {"abc xyz 019", "ABC XYZ 019"},
        {"\xE0\xE4\xE9\xF0\xF6\xF8\xFC\xFE", "\xC0\xC4\xC9\xD0\xD6\xD8\xDC\xDE"},   // à ä é ð ö ø ü þ
        {"\x9A\x9C\x9E", "\x8A\x8C\x8E"},                                         // š œ ž
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        std::string text = c.lower;
        EXPECT_EQ(AnsiUpper(text.data()), text.data());
        EXPECT_EQ(text, c.upper);
        AnsiLower(text.data());
        EXPECT_EQ(text, c.lower);
    }
    // No case pair: ÷ × ß µ and the signs stay as they are; ÿ has its capital Ÿ only upwards
    // and back.
    std::string fixed = "\xF7\xD7\xDF\xB5!@[";
    AnsiUpper(fixed.data());
    EXPECT_EQ(fixed, "\xF7\xD7\xDF\xB5!@[");
    AnsiLower(fixed.data());
    EXPECT_EQ(fixed, "\xF7\xD7\xDF\xB5!@[");
    std::string y = "\xFF";
    AnsiUpper(y.data());
    EXPECT_EQ(y, "\x9F");
    AnsiLower(y.data());
    EXPECT_EQ(y, "\xFF");
}

TEST(Text, AnsiUpperOfASingleCharacterInThePointer)
{
    auto one = [](unsigned char c) {
        return static_cast<unsigned char>(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{c}))));
    };
    EXPECT_EQ(one('q'), 'Q');
    EXPECT_EQ(one(0xE4), 0xC4);
    EXPECT_EQ(one('5'), '5');
}

TEST(Text, ComparisonsAndCopies)
{
    struct Case { const char* a; const char* b; int cmpi; int cmp; };
    const Case cases[] = {
        {"Password", "PASSWORD", 0, 1},
        {"\xE4rger", "\xC4RGER", 0, 1},
        {"abc", "abd", -1, -1},
        {"abc", "ab", 1, 1},
        {"", "", 0, 0},
        {"/s", "/S", 0, 1},
        {"a", "\xE4", -1, -1},   // bytes compare unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi);
        EXPECT_EQ(lstrcmpi(c.b, c.a), -c.cmpi);
        EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp);
    }
    EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
    EXPECT_EQ(lstrlen("Kennwort"), 8);
    EXPECT_EQ(lstrlen(nullptr), 0);
    char buf[16] = "garbage";
    EXPECT_EQ(lstrcpy(buf, "ab"), buf);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(lstrcat(buf, "cd"), buf);
    EXPECT_STREQ(buf, "abcd");
}

TEST(Text, Windows1252BecomesUtf8AtTheDesktop)
{
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"Korvane: Tessaring", "Korvane: Tessaring"},
        {"\xC4ndere Kennwort...", "\xC3\x84ndere Kennwort..."},   // two bytes
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},                 // the marks above 0x7F: three and two
        {"\x81", "\xEF\xBF\xBD"},                                 // unassigned: the replacement character
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::utf8_from_cp1252(c.cp1252), c.utf8) << c.utf8;
}

TEST(Wsprintf, FormatsLikeWin16)
{
    char buf[64];
    struct Case { std::string got; const char* expected; };
    auto f = [&](auto... args) {
        int n = wsprintf(buf, args...);
        EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
        return std::string(buf);
    };
    const Case cases[] = {
        {f("%d", -12), "-12"},
        {f("%d", 0), "0"},
        {f("%d", 40000), "-25536"},       // %d takes a 16-bit int
        {f("%u", 40000), "40000"},
        {f("%u", -1), "65535"},
        {f("%x|%X", 0xBEEF, 0x1ABCD), "beef|ABCD"},
        {f("%ld|%lu|%lx", 40000L, 4000000000UL, 0xDEADBEEFUL), "40000|4000000000|deadbeef"},
        {f("%5d|%-5d|%05d|%05d", 42, 42, 42, -42), "   42|42   |00042|-0042"},
        {f("%c%c", 'O', 'K'), "OK"},
        {f("[%s|%.3s|%6s|%-6s]", "Text", "abcdef", "ab", "ab"), "[Text|abc|    ab|ab    ]"},
        {f("100%%"), "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Wsprintf, OutputStopsAt1024Bytes)
{
    std::string big(3000, 'x');
    std::vector<char> buf(4000, '#');
    EXPECT_EQ(wsprintf(buf.data(), "%s%s", big.c_str(), "tail"), 1023);
    EXPECT_EQ(std::string(buf.data()), std::string(1023, 'x'));
    // Widths past the limit pad only up to it, however they are given.
    const std::string huge_width = "%4294967301d";   // 2^32 + 5; not a literal, which the compiler refuses
    EXPECT_EQ(wsprintf(buf.data(), huge_width.c_str(), 5), 1023);
    EXPECT_EQ(std::string(buf.data()), std::string(1023, ' '));
    const std::string star_width = "%*d|";
    EXPECT_EQ(wsprintf(buf.data(), star_width.c_str(), INT_MIN, 5), 1023);
    EXPECT_EQ(std::string(buf.data()), "5" + std::string(1022, ' '));
}

}  // namespace
