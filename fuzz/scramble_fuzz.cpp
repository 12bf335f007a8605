// ScramblePassword: keeps the length, never turns a byte into one a profile value cannot hold
// (a control character, the blank, '=', '[' or ']') unless the upper-cased byte was one, and
// gives the same stored form for a password typed in either case.
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "module/password/scramble.h"
#include "platform/base/ansi.h"

namespace {

bool unholdable(unsigned char c) { return c <= 0x20 || c == '=' || c == '[' || c == ']'; }

std::string scrambled(std::string text)
{
    ScramblePassword(text.data());
    return std::string(text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string typed(reinterpret_cast<const char*>(data), size);
    typed = typed.substr(0, std::strlen(typed.c_str()));   // a C string, as a password field gives
    const std::string stored = scrambled(typed);
    if (stored.size() != typed.size())
        fuzz::fail("the length changed");
    for (size_t i = 0; i < typed.size(); ++i) {
        const unsigned char upper = base::ansi_upper(static_cast<unsigned char>(typed[i]));
        const unsigned char out = static_cast<unsigned char>(stored[i]);
        if (out != upper && unholdable(out))
            fuzz::fail("a byte became one a profile value cannot hold");
    }
    std::string lower = typed;
    for (char& c : lower)
        c = static_cast<char>(base::ansi_lower(static_cast<unsigned char>(c)));
    if (scrambled(lower) != stored)
        fuzz::fail("the case of the typed password changed its stored form");
    return 0;
}
