// DefWindowProc: the default answer to every message a window procedure passes on.
#include "platform/kernel/api_call.h"
#include "caret.h"
#include "class.h"
#include "colours.h"
#include "desktop_windows.h"
#include "focus.h"
#include "geometry.h"
#include "input.h"
#include "nonclient.h"
#include "send.h"
#include "syscommand.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

// Returns 0 when the window has no class or the class no background brush, so the sender can tell
// that nothing was erased; 1 means the client area was filled.
LRESULT on_erase(Window& w, HDC hdc)
{
    const HBRUSH brush = w.cls ? class_brush(w.cls->wc.hbrBackground) : HBRUSH(0);
    if (!brush)
        return 0;
    RECT rc;
    GetClientRect(w.hwnd, &rc);
    FillRect(hdc, &rc, brush);   // the DC's clipping keeps it to the area being erased
    return 1;
}

// A child asks its parent first, and a nonzero answer ends the matter. A parent that passes the
// message on to DefWindowProc asks its own parent in turn, so the question climbs until it reaches
// a window that is no child or whose parent is the desktop.
LRESULT on_set_cursor(Window& w, WPARAM wParam, LPARAM lParam)
{
    if (w.is_child())
        if (Window* p = parent_of(w); p && !is_desktop(*p) && send(*p, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    // The hit code is signed: HTERROR is -2 and arrives as 0xFFFE, which without the cast would
    // read as 65534 and match nothing.
    const auto hit = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const UINT mouse = HIWORD(static_cast<DWORD>(lParam));
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        // Without a class cursor the present one stays, so a window can set its own while the
        // mouse moves.
        if (w.cls && w.cls->wc.hCursor) {
            SetCursor(w.cls->wc.hCursor);
            return TRUE;
        }
        return FALSE;
    }
    use_system_arrow();
    return FALSE;
}

// MA_ACTIVATE is the answer only when no parent gave a nonzero one; a parent's 0 counts as no
// opinion.
LRESULT on_mouse_activate(Window& w, WPARAM wParam, LPARAM lParam)
{
    if (w.is_child())
        if (Window* p = parent_of(w); p && !is_desktop(*p))
            if (LRESULT r = send(*p, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
    return MA_ACTIVATE;
}

void on_set_text(Window& w, LPARAM lParam)
{
    const char* text = FarPtr<const char>(lParam);
    // A null pointer clears the text.
    w.text = text ? text : "";
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together; testing for nonzero would also
    // redraw frames that have a border but no title.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        draw_frame(w, w.caption_active);
    keep_desktop_in_step();   // a top-level's title
}

// The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT would
// keep coming back.
void on_paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    if (BeginPaint(hwnd, &ps))
        EndPaint(hwnd, &ps);
}

}  // namespace

}  // namespace user

using namespace user;

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("DefWindowProc", kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                         kernel::Hex{static_cast<uint32_t>(lParam)});
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(LRESULT(0));
    switch (msg) {
    case WM_NCCREATE: {
        const CREATESTRUCT* cs = FarPtr<const CREATESTRUCT>(lParam);
        // The name may be an integer resource id in place of a pointer, which must not be read as
        // a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return call.ret(LRESULT(TRUE));
    }
    case WM_NCCALCSIZE:
        // The rectangle is rewritten in place, from window to client area. When wParam is TRUE,
        // lParam points to NCCALCSIZE_PARAMS, whose first member is that same rectangle.
        if (RECT* r = FarPtr<RECT>(lParam))
            *r = to_RECT(client_from_window(w->style, w->ex_style, to_rect(*r)));
        return call.ret(LRESULT(0));
    case WM_NCPAINT: paint_nonclient(hwnd); return call.ret(LRESULT(0));
    case WM_NCACTIVATE: draw_frame(*w, wParam != 0); return call.ret(LRESULT(TRUE));
    case WM_NCHITTEST: {
        // Screen coordinates can be negative: x = -5 arrives as 0xFFFB and would become 65531
        // without the signed cast.
        const POINT pt{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                       static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        return call.ret(hit_test(*w, pt));
    }
    case WM_ERASEBKGND: return call.ret(on_erase(*w, wParam));
    case WM_PAINT: on_paint(hwnd); return call.ret(LRESULT(0));
    case WM_SETTEXT: on_set_text(*w, lParam); return call.ret(LRESULT(TRUE));
    case WM_GETTEXT: return call.ret(static_cast<LRESULT>(copy_text(w->text, FarPtr<char>(lParam), wParam)));
    case WM_GETTEXTLENGTH: return call.ret(static_cast<LRESULT>(w->text.size()));
    case WM_SETCURSOR: return call.ret(on_set_cursor(*w, wParam, lParam));
    case WM_MOUSEACTIVATE: return call.ret(on_mouse_activate(*w, wParam, lParam));
    case WM_ACTIVATE:
        // An activated window takes the keyboard unless one of its own already has it.
        if (wParam != WA_INACTIVE) {
            Window* f = find_window(focus_window());
            if (!f || &top_level_of(*f) != w)
                SetFocus(hwnd);
        }
        return call.ret(LRESULT(0));
    case WM_SYSCOMMAND: system_command(*w, wParam, lParam); return call.ret(LRESULT(0));
    case WM_SYSTIMER: caret_timer(hwnd, wParam); return call.ret(LRESULT(0));
    // The window's record may be gone after this call, so w must not be used past it.
    case WM_CLOSE: DestroyWindow(hwnd); return call.ret(LRESULT(0));
    case WM_SYSKEYDOWN: system_key_down(*w, wParam, lParam); return call.ret(LRESULT(0));
    case WM_SYSCHAR: system_char(*w, wParam, lParam); return call.ret(LRESULT(0));
    case WM_NCLBUTTONDOWN: nc_button_down(*w, wParam, lParam); return call.ret(LRESULT(0));
    case WM_CTLCOLOR: {
        // wParam is the control's DC; the answer is the brush its background is painted with.
        SetBkColor(wParam, GetSysColor(COLOR_WINDOW));
        SetTextColor(wParam, GetSysColor(COLOR_WINDOWTEXT));
        return call.ret(static_cast<LRESULT>(system_brush(COLOR_WINDOW)));
    }
    }
    return call.ret(LRESULT(0));
}
