// A window's text: SetWindowText, GetWindowText and GetWindowTextLength, through its own
// procedure's WM_SETTEXT and WM_GETTEXT.
#include "window_text.h"

#include <algorithm>

#include "platform/kernel/api_call.h"
#include "controls.h"
#include "send.h"
#include "window.h"

namespace user {

int get_window_text(Window& w, LPSTR buffer, int size, kernel::ApiCall& call)
{
    buffer[0] = '\0';
    const bool secret = is_password_edit(w.hwnd);   // asked first: WM_GETTEXT may destroy it
    const int n = static_cast<int>(send(w, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)), FarFromPtr(buffer)));
    if (secret) {   // a password field's text never reaches the trace, nor do copies of it
        kernel::trace::mark_secret(buffer, static_cast<size_t>(size));
        call.out("text", kernel::Secret{});
    }
    else
        call.out("text", kernel::Str{buffer});
    return n;
}

}  // namespace user

using namespace user;

void WINAPI SetWindowText(HWND hwnd, LPCSTR text)
{
    kernel::ApiCall call("SetWindowText", kernel::Hnd{hwnd}, kernel::Str{text});
    if (Window* w = find_window(hwnd))
        send(*w, WM_SETTEXT, 0, FarFromPtr(text));
    call.ret_void();
}

int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    kernel::ApiCall call("GetWindowText", kernel::Hnd{hwnd}, kernel::Ptr{buffer}, size);
    Window* w = find_window(hwnd);
    if (!w || !buffer || size <= 0)
        return call.ret(0);
    return call.ret(get_window_text(*w, buffer, size, call));
}

int WINAPI GetWindowTextLength(HWND hwnd)
{
    kernel::ApiCall call("GetWindowTextLength", kernel::Hnd{hwnd});
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(0);
    return call.ret(static_cast<int>(send(*w, WM_GETTEXTLENGTH, 0, 0)));
}

