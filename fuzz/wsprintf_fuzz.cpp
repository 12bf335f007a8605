// wsprintf: any format, with arguments that each can be read as an int, a long or a text,
// writes at most 1023 bytes and its terminating zero, and returns their count.
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/api/winkernel.h"

namespace {

// Each argument slot is a pointer to a text: %s reads it as one, the numeric forms read its
// bits. More '%' and '*' than slots would read past them, so such formats are skipped.
const std::string kLong(3000, 'L');
const char* const kArgs[] = {"", "a", "text", kLong.c_str(), "\xE4\xF6\xFC", "%s%d", "-12", "99999"};
constexpr size_t kSlots = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const char* a[kSlots];
    for (const char*& arg : a)
        arg = kArgs[in.pick(std::size(kArgs))];
    const std::string format(in.rest());
    if (std::strlen(format.c_str()) != format.size())
        return 0;
    size_t consumers = 0;
    for (char c : format)
        consumers += c == '%' || c == '*';
    if (consumers >= kSlots)
        return 0;
    // One byte past the limit is a canary the formatter must never reach.
    char buffer[1025];
    buffer[1024] = '\x5A';
    const int n = wsprintf(buffer, format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                           a[11], a[12], a[13], a[14], a[15]);
    // Not strlen: %c of a zero argument writes a zero inside the text.
    if (n < 0 || n > 1023 || buffer[n] != '\0' || buffer[1024] != '\x5A')
        fuzz::fail("output past 1024 bytes or a count that is not its length");
    return 0;
}
