// wsprintf: the Win16 formatter, with 16-bit %d/%u/%x and 32-bit %l forms, at most 1024 bytes.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "api_call.h"
#include "platform/api/winkernel.h"

namespace kernel {

namespace {

constexpr size_t kMaxOutput = 1024;   // bytes including the terminating zero, as Windows limits it

// Left alignment wins over zero fill, and zero fill applies to numeric bodies only. A body at
// least as wide as the field is appended whole, never cut.
void pad_into(std::string& out, const std::string& body, int width, bool left, bool zero, bool numeric)
{
    size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    if (body.size() >= w) {
        out += body;
        return;
    }
    size_t fill = w - body.size();
    if (left) {
        out += body;
        out.append(fill, ' ');
    } else if (zero && numeric) {
        // Zeros go after the sign: "-0012".
        size_t sign = (!body.empty() && body[0] == '-') ? 1 : 0;
        out.append(body, 0, sign);
        out.append(fill, '0');
        out.append(body, sign, std::string::npos);
    } else {
        out.append(fill, ' ');
        out += body;
    }
}

// A width or precision: no output exceeds kMaxOutput, so neither needs to, and a longer run
// of digits would overflow the int.
int read_count(const char*& p)
{
    // Leaves p on the first character that is not a digit and gives 0 when there is none, so "%.s"
    // means precision 0. "5000" runs 5, 50, 500 and then stays at 1024.
    int n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        n = std::min(n * 10 + (*p - '0'), static_cast<int>(kMaxOutput));
    return n;
}

// Remainders come out lowest digit first, so each goes in at the front: 26 in base 16 gives "a",
// then "1a". The do-while runs once even for 0, which yields "0" and not an empty string.
std::string to_base(uint32_t v, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    do {
        s.insert(s.begin(), digits[v % base]);
        v /= base;
    } while (v);
    return s;
}

}  // namespace

// Takes the arguments in the order the format names them, so their number and types must match it.
// The result is at most 1023 bytes, which leaves room for the caller's terminating zero.
static std::string format_win16(const char* fmt, va_list args)
{
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        bool left = false, zero = false;
        // Flags may come in any order and repeat. A leading 0 is used up here as a flag, so the
        // width that follows starts at a nonzero digit.
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '0')
                zero = true;
            else
                break;
        }
        int width = 0;
        if (*p == '*') {
            const int given = va_arg(args, int);
            // A negative width from the arguments means left alignment in a field of its
            // magnitude: -8 gives left and 8. The limit is tested before the sign is changed, so
            // the lowest int, which has no positive counterpart, is never negated.
            left = left || given < 0;
            width = given < 0 ? (given < -static_cast<int>(kMaxOutput) ? static_cast<int>(kMaxOutput) : -given)
                              : std::min(given, static_cast<int>(kMaxOutput));
            ++p;
        } else {
            width = read_count(p);
        }
        // -1 stands for no precision. A negative value taken through * has the same effect,
        // because %s cuts only when precision is at least 0.
        int precision = -1;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                precision = read_count(p);
            }
        }
        bool is_long = false;
        if (*p == 'l' || *p == 'L') {
            is_long = true;
            ++p;
        }
        // The format ended inside a specification. Going on would append the zero byte, and the
        // loop's ++p would then step past the end of the format.
        if (!*p)
            break;
        switch (*p) {
        case 'd':
        case 'i': {
            // 16-bit int unless %l: the value is cut to what a Win16 int holds.
            int32_t v = is_long ? static_cast<int32_t>(va_arg(args, long)) : static_cast<int16_t>(va_arg(args, int));
            // The magnitude is taken in unsigned arithmetic because -2147483648 cannot be negated
            // as an int32_t. In the 16-bit form an argument of 40000 has already become -25536
            // here.
            std::string body = v < 0 ? "-" + to_base(0u - static_cast<uint32_t>(v), 10, false)
                                     : to_base(static_cast<uint32_t>(v), 10, false);
            pad_into(out, body, width, left, zero, true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            // The 16-bit form drops the upper half, so -1 prints as ffff with %x and as ffffffff
            // with %lx.
            uint32_t v = is_long ? static_cast<uint32_t>(va_arg(args, unsigned long))
                                 : static_cast<uint16_t>(va_arg(args, unsigned));
            unsigned base = *p == 'u' ? 10 : 16;
            pad_into(out, to_base(v, base, *p == 'X'), width, left, zero, true);
            break;
        }
        case 'c':
            pad_into(out, std::string(1, static_cast<char>(va_arg(args, int))), width, left, false, false);
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            std::string body = s ? s : "(null)";
            if (precision >= 0 && body.size() > static_cast<size_t>(precision))
                body.resize(static_cast<size_t>(precision));
            pad_into(out, body, width, left, false, false);
            break;
        }
        default:
            out += *p;   // "%%" and unknown forms give the character itself
            break;
        }
        // Ends the loop, not the switch, once the limit is reached; later arguments are not read.
        // One long field can still overshoot, which the resize below cuts back.
        if (out.size() >= kMaxOutput)
            break;
    }
    if (out.size() > kMaxOutput - 1)
        out.resize(kMaxOutput - 1);
    return out;
}

}  // namespace kernel

int wsprintf(LPSTR buffer, LPCSTR format, ...)
{
    kernel::ApiCall call("wsprintf", kernel::Ptr{buffer}, kernel::Str{format});
    if (!buffer || !format)
        return call.ret(0);
    va_list args;
    va_start(args, format);
    // The text is complete before buffer is written, so an argument may point into buffer itself.
    // The buffer needs room for the text and its zero, up to 1024 bytes.
    std::string text = kernel::format_win16(format, args);
    va_end(args);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    call.out("text", kernel::StrN{buffer, static_cast<int>(text.size())});
    return call.ret(static_cast<int>(text.size()));
}
