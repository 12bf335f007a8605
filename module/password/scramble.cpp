// Scrambles a password in place: upper case, then a forward and a backward pass of conditional
// XOR steps that never produce a byte the profile file could not hold in a value.
#include "module/password/scramble.h"

namespace {

// Control characters, the blank, '=' and the brackets would break the key=value line.
bool Accepted(BYTE c)
{
    if (c <= 0x20)
        return false;
    if (c <= 0x7E)
        return c != '=' && c != '[' && c != ']';
    if (c == 0x91 || c == 0x92)
        return true;
    return c >= 0xA0;
}

}  // namespace

BYTE ScrambleStep(BYTE c, int k)
{
    const BYTE candidate = static_cast<BYTE>(c ^ (k & 0xFF));
    return Accepted(candidate) ? candidate : c;
}

void ScramblePassword(LPSTR text)
{
    AnsiUpper(text);
    const int n = lstrlen(text);
    BYTE* bytes = reinterpret_cast<BYTE*>(text);

    if (n >= 1) {
        for (int i = 0; i < n; ++i) {
            BYTE c = bytes[i];
            if (i == 0) {
                c = ScrambleStep(c, n);
                c = ScrambleStep(c, ScrambleEndChar);
            } else {
                const BYTE p = bytes[i - 1];
                c = ScrambleStep(c, n);
                c = ScrambleStep(c, i);
                c = ScrambleStep(c, p);
            }
            bytes[i] = c;
        }
    }
    if (n >= 2) {
        for (int i = n - 1; i >= 0; --i) {
            BYTE c = bytes[i];
            if (i == n - 1) {
                c = ScrambleStep(c, n);
                c = ScrambleStep(c, ScrambleEndChar);
            } else {
                const BYTE p = bytes[i + 1];
                c = ScrambleStep(c, n);
                c = ScrambleStep(c, i);
                c = ScrambleStep(c, p);
            }
            bytes[i] = c;
        }
    }
}
