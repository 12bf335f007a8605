// The calls that reach a dialog's controls by id: GetDlgItem, GetDlgCtrlID, the text and
// number helpers, check buttons, and the dialog-unit conversions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/api_call.h"
#include "controls.h"
#include "dialog.h"
#include "window.h"
#include "window_text.h"

namespace user {

namespace {

// Searches the direct children in child-list order, so of two controls with the same id the first
// is found. The id is compared as 16 bits: -1 is looked up as 65535. An unknown window and an
// unknown id both give 0.
HWND item(HWND dlg, int id)
{
    Window* w = find_window(dlg);
    if (!w)
        return 0;
    for (HWND c : w->children)
        if (Window* cw = find_window(c); cw && cw->id == static_cast<uint16_t>(id))
            return c;
    return 0;
}

std::string text_of(HWND ctl)
{
    const int n = static_cast<int>(SendMessage(ctl, WM_GETTEXTLENGTH, 0, 0));
    // One byte more than the reported length leaves room for the terminator.
    std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    const int got = static_cast<int>(SendMessage(ctl, WM_GETTEXT, static_cast<WPARAM>(s.size()), FarFromPtr(s.data())));
    // Cut to the count the control says it copied, so that the terminator does not reach
    // parse_int, which refuses a character that is not a digit.
    s.resize(static_cast<size_t>(std::clamp(got, 0, n)));
    return s;
}

// Leading blanks, a '-' only when signed, then nothing but digits; the value must fit 16 bits.
bool parse_int(const std::string& s, bool is_signed, long& value)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (is_signed && i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    // Empty text and blanks alone fail here, as does a lone '-' when signed.
    if (i >= s.size())
        return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps v from overflowing on a long row of digits: no number above 65535 *
        // 10 + 19 is formed. The exact range waits until the sign is known: "40000" passes
        // unsigned and fails signed, "-32768" passes signed.
        if (v > 65536)
            return false;
    }
    if (negative)
        v = -v;
    if (is_signed ? (v < -32768 || v > 32767) : v > 65535)
        return false;
    value = v;
    return true;
}

}  // namespace

}  // namespace user

HWND WINAPI GetDlgItem(HWND dlg, int id)
{
    kernel::ApiCall call("GetDlgItem", kernel::Hnd{dlg}, id);
    return call.ret_handle(user::item(dlg, id));
}

int WINAPI GetDlgCtrlID(HWND hwnd)
{
    kernel::ApiCall call("GetDlgCtrlID", kernel::Hnd{hwnd});
    user::Window* w = user::find_window(hwnd);
    if (!w || !w->is_child())
        return call.ret(0);
    // Sign-extended from 16 bits, so an id stored as 65535 comes back as -1.
    return call.ret(static_cast<int>(static_cast<int16_t>(w->id)));
}

void WINAPI SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed)
{
    kernel::ApiCall call("SetDlgItemInt", kernel::Hnd{dlg}, id, value, is_signed);
    if (const HWND ctl = user::item(dlg, id)) {
        char text[8];
        // The low 16 bits are taken as signed, so 65535 is written as "-1". The longest such text,
        // "-32768", takes seven of the eight bytes with its terminator.
        if (is_signed)
            std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(value)));
        else
            std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
        SendMessage(ctl, WM_SETTEXT, 0, FarFromPtr(text));
    }
    call.ret_void();
}

UINT WINAPI GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed)
{
    kernel::ApiCall call("GetDlgItemInt", kernel::Hnd{dlg}, id, kernel::Ptr{translated}, is_signed);
    // Cleared first, so that each failure below reports FALSE. The flag is what tells a field
    // holding 0 from an error, as both return 0.
    if (translated)
        *translated = FALSE;
    const HWND ctl = user::item(dlg, id);
    long value = 0;
    if (!ctl || !user::parse_int(user::text_of(ctl), is_signed != 0, value))
        return call.ret(UINT(0));
    if (translated)
        *translated = TRUE;
    // A negative number comes back as its 16-bit pattern: "-5" gives 65531.
    return call.ret(static_cast<UINT>(static_cast<uint16_t>(value)));
}

void WINAPI SetDlgItemText(HWND dlg, int id, LPCSTR text)
{
    // The control is looked up before the ApiCall is built, because the text handed to the call
    // depends on it: for a password edit, three stars stand in for the text.
    const HWND ctl = user::item(dlg, id);
    const bool secret = user::is_password_edit(ctl);
    kernel::ApiCall call("SetDlgItemText", kernel::Hnd{dlg}, id,
                         secret ? std::string("***") : std::string(text ? "\"" + std::string(text) + "\"" : "NULL"));
    if (ctl)
        SendMessage(ctl, WM_SETTEXT, 0, FarFromPtr(text));
    call.ret_void();
}

int WINAPI GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size)
{
    kernel::ApiCall call("GetDlgItemText", kernel::Hnd{dlg}, id, kernel::Ptr{buffer}, size);
    if (!buffer || size <= 0)
        return call.ret(0);
    // Emptied first, so that a missing control leaves the caller an empty string.
    buffer[0] = '\0';
    user::Window* ctl = user::find_window(user::item(dlg, id));
    return call.ret(ctl ? user::get_window_text(*ctl, buffer, size, call) : 0);
}

LRESULT WINAPI SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("SendDlgItemMessage", kernel::Hnd{dlg}, id, kernel::Msg{msg}, wParam, lParam);
    const HWND ctl = user::item(dlg, id);
    if (!ctl)
        return call.ret(LRESULT(0));
    return call.ret(SendMessage(ctl, msg, wParam, lParam));
}

void WINAPI CheckDlgButton(HWND dlg, int id, UINT check)
{
    kernel::ApiCall call("CheckDlgButton", kernel::Hnd{dlg}, id, check);
    if (const HWND ctl = user::item(dlg, id))
        SendMessage(ctl, BM_SETCHECK, check, 0);
    call.ret_void();
}

UINT WINAPI IsDlgButtonChecked(HWND dlg, int id)
{
    kernel::ApiCall call("IsDlgButtonChecked", kernel::Hnd{dlg}, id);
    const HWND ctl = user::item(dlg, id);
    if (!ctl)
        return call.ret(UINT(0));
    return call.ret(static_cast<UINT>(SendMessage(ctl, BM_GETCHECK, 0, 0)));
}

void WINAPI MapDialogRect(HWND dlg, LPRECT rect)
{
    kernel::ApiCall call("MapDialogRect", kernel::Hnd{dlg}, kernel::Ptr{rect});
    const user::DialogData* d = user::dialog_data(dlg);
    if (!d || !rect)
        return call.ret_void();
    // The same scaling as du_to_px in create_dialog: 4 units to base_x across, 8 to base_y down.
    // Multiplying first keeps the fraction until the end: with base_x 6, 10 units give 60 / 4 = 15
    // pixels. A window without DialogData leaves the rectangle as it was.
    rect->left = static_cast<int16_t>(rect->left * d->base_x / 4);
    rect->right = static_cast<int16_t>(rect->right * d->base_x / 4);
    rect->top = static_cast<int16_t>(rect->top * d->base_y / 8);
    rect->bottom = static_cast<int16_t>(rect->bottom * d->base_y / 8);
    call.ret_void();
}

DWORD WINAPI GetDialogBaseUnits(void)
{
    kernel::ApiCall call("GetDialogBaseUnits");
    // Width in the low word, height in the high word. These are the system font's units; a dialog
    // with a font of its own is measured with the base_x and base_y in its DialogData.
    return call.ret(static_cast<DWORD>(MAKELONG(static_cast<WORD>(user::system_base_x()), static_cast<WORD>(user::system_base_y()))));
}
