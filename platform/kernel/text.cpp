// The ANSI text functions: lstrlen, lstrcmp(i), lstrcpy, lstrcat, AnsiUpper, AnsiLower over Windows-1252.
#include <cstring>

#include "api_call.h"
#include "platform/api/winkernel.h"
#include "platform/base/ansi.h"

namespace kernel {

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
    return call.ret(base::ansi_compare_nocase(kernel::view(a), kernel::view(b)));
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
    LPSTR r = text ? kernel::convert_case(text, base::ansi_upper) : text;
    call.ret(kernel::Ptr{r});
    return r;
}

LPSTR WINAPI AnsiLower(LPSTR text)
{
    kernel::ApiCall call("AnsiLower", kernel::MaybeSecret{text});
    LPSTR r = text ? kernel::convert_case(text, base::ansi_lower) : text;
    call.ret(kernel::Ptr{r});
    return r;
}
