// The ANSI text functions: lstrlen, lstrcmp(i), lstrcpy, lstrcat, AnsiUpper, AnsiLower over Windows-1252.
#include <cstring>

#include "ansi.h"
#include "api_call.h"
#include "platform/api/winkernel.h"

namespace kernel {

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

namespace {
// A NULL text reads as empty instead of crashing the caller.
std::string_view view(LPCSTR s) { return s ? std::string_view(s) : std::string_view(); }

LPSTR convert_case(LPSTR text, unsigned char (*fn)(unsigned char))
{
    // Win16: a "pointer" whose high word is zero carries one character in its low byte.
    if (IS_INTRESOURCE(text)) {
        auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(fn(c)));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(fn(static_cast<unsigned char>(*p)));
    return text;
}
}  // namespace

}  // namespace kernel

// A password passes through these functions in clear (it is upper-cased and measured before it
// is scrambled): a text in bytes the platform handed a secret is masked, and a copy of it makes
// its destination secret too.

int WINAPI lstrlen(LPCSTR text)
{
    kernel::ApiCall call("lstrlen", kernel::MaybeSecret{text});
    return call.ret(text ? static_cast<int>(std::strlen(text)) : 0);
}

int WINAPI lstrcmp(LPCSTR a, LPCSTR b)
{
    kernel::ApiCall call("lstrcmp", kernel::MaybeSecret{a}, kernel::MaybeSecret{b});
    std::string_view va = kernel::view(a), vb = kernel::view(b);
    // char_traits<char> compares as unsigned bytes, so 1252 letters sort after ASCII.
    int r = va.compare(vb);
    return call.ret(r < 0 ? -1 : (r > 0 ? 1 : 0));
}

int WINAPI lstrcmpi(LPCSTR a, LPCSTR b)
{
    kernel::ApiCall call("lstrcmpi", kernel::MaybeSecret{a}, kernel::MaybeSecret{b});
    return call.ret(kernel::ansi_compare_nocase(kernel::view(a), kernel::view(b)));
}

LPSTR WINAPI lstrcpy(LPSTR dest, LPCSTR src)
{
    kernel::ApiCall call("lstrcpy", kernel::Ptr{dest}, kernel::MaybeSecret{src});
    if (dest) {
        std::string_view s = kernel::view(src);
        std::memmove(dest, s.data(), s.size());
        dest[s.size()] = '\0';
        if (kernel::trace::is_secret(src))
            kernel::trace::mark_secret(dest, s.size() + 1);
    }
    call.ret(kernel::Ptr{dest});
    return dest;
}

LPSTR WINAPI lstrcat(LPSTR dest, LPCSTR src)
{
    kernel::ApiCall call("lstrcat", kernel::Ptr{dest}, kernel::MaybeSecret{src});
    if (dest) {
        std::string_view s = kernel::view(src);
        size_t len = std::strlen(dest);
        std::memmove(dest + len, s.data(), s.size());
        dest[len + s.size()] = '\0';
        if (kernel::trace::is_secret(src) || kernel::trace::is_secret(dest))
            kernel::trace::mark_secret(dest, len + s.size() + 1);
    }
    call.ret(kernel::Ptr{dest});
    return dest;
}

LPSTR WINAPI AnsiUpper(LPSTR text)
{
    kernel::ApiCall call("AnsiUpper", kernel::MaybeSecret{text});
    LPSTR r = text ? kernel::convert_case(text, kernel::ansi_upper) : text;
    call.ret(kernel::Ptr{r});
    return r;
}

LPSTR WINAPI AnsiLower(LPSTR text)
{
    kernel::ApiCall call("AnsiLower", kernel::MaybeSecret{text});
    LPSTR r = text ? kernel::convert_case(text, kernel::ansi_lower) : text;
    call.ret(kernel::Ptr{r});
    return r;
}
