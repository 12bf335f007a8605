// GetDlgItemInt: a field's text reads as a number exactly when it is blanks, an optional minus
// (signed only) and decimal digits whose value fits, and then as that value.
#include <string>

#include "fuzz/dialog_env.h"

namespace {

// The rule, said independently of the platform's parser.
bool expected(const std::string& text, bool is_signed, long& value)
{
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    const bool negative = is_signed && text[i] == '-';
    const std::string digits = text.substr(i + (negative ? 1 : 0));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && digits.size() - first > 6)
        return false;
    value = std::stol(digits) * (negative ? -1 : 1);
    return is_signed ? value >= -32768 && value <= 32767 : value <= 65535;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DialogEnv env;
    fuzz::Input in(data, size);
    const bool is_signed = in.byte() & 1;
    // One buffer for every run: the platform numbers each pointer handed to it as a far
    // address and keeps the number, so a new heap string a run would grow that table.
    static char typed[65];
    const std::string text = in.text(64);
    text.copy(typed, text.size());
    typed[text.size()] = '\0';
    const fuzz::DialogEnv::Dialog dialog(env);
    HWND dlg = dialog.hwnd;
    SetDlgItemText(dlg, fuzz::kPlainEdit, typed);
    char held[128];
    GetDlgItemText(dlg, fuzz::kPlainEdit, held, sizeof held);
    BOOL translated = 2;
    const UINT got = GetDlgItemInt(dlg, fuzz::kPlainEdit, &translated, is_signed);
    long value = 0;
    const bool ok = expected(held, is_signed, value);
    if (translated != (ok ? TRUE : FALSE))
        fuzz::fail("translated disagrees with the text");
    if (ok ? got != static_cast<UINT>(static_cast<uint16_t>(value)) : got != 0)
        fuzz::fail("the value disagrees with the text");
    return 0;
}
