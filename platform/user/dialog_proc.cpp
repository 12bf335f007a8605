// DefDlgProc: the dialog class's procedure. It hands each message to the dialog procedure
// first and gives what that leaves the dialog manager's default handling.
#include "platform/kernel/api_call.h"
#include "control_colour.h"
#include "controls.h"
#include "dialog.h"
#include "menu.h"
#include "painter.h"
#include "syscommand.h"

namespace user {

namespace {

// Messages whose result is the dialog procedure's own return value, not DWL_MSGRESULT.
bool returns_proc_value(UINT msg)
{
    // Callers of WM_CTLCOLOR expect the brush itself as the result, so it cannot travel through
    // DWL_MSGRESULT.
    return msg == WM_CTLCOLOR || msg == WM_INITDIALOG;
}

// Stores the id first, then moves the default look from the old button to the new one. If Cancel
// has the focus when OK becomes the default, OK stays plain for now; dialog_set_focus gives it the
// look once the focus goes to something other than a push button.
void set_default_id(HWND dlg, DialogData& d, UINT id)
{
    const HWND old_btn = d.def_id ? GetDlgItem(dlg, d.def_id) : 0;
    d.def_id = id;
    const HWND new_btn = GetDlgItem(dlg, id);
    if (old_btn && old_btn != new_btn && is_push_button(old_btn))
        SendMessage(old_btn, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    const HWND focus = GetFocus();
    // A push button holding the focus keeps the default look until the focus leaves it.
    const bool focus_is_push = focus && IsChild(dlg, focus) && is_push_button(focus);
    if (new_btn && is_push_button(new_btn) && (!focus_is_push || focus == new_btn))
        SendMessage(new_btn, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void restore_focus(HWND dlg, DialogData& d)
{
    // The remembered control may have been destroyed, disabled or hidden since; then the first tab
    // stop takes over, with its text selected.
    if (d.focus && IsWindow(d.focus) && IsChild(dlg, d.focus) && IsWindowEnabled(d.focus) && IsWindowVisible(d.focus)) {
        SetFocus(d.focus);
        return;
    }
    if (const HWND first = GetNextDlgTabItem(dlg, 0, FALSE))
        dialog_set_focus(dlg, first, SelectText::All);
}

LRESULT default_handling(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null while CreateWindowEx is still running, because create_dialog attaches the data only
    // afterwards; hence the tests of d below.
    DialogData* d = dialog_data(dlg);
    switch (msg) {
    case WM_ERASEBKGND: {
        // The dialog asks itself, so its procedure may answer with a brush of its own.
        const HDC hdc = static_cast<HDC>(wParam);
        const ControlColours c = control_colours(dlg, hdc, d && d->message_box ? CTLCOLOR_MSGBOX : CTLCOLOR_DLG);
        RECT rc;
        GetClientRect(dlg, &rc);
        FillRect(hdc, &rc, c.brush);
        return 1;
    }
    case WM_CLOSE: {
        // Closing is turned into the Cancel command and destroys nothing here; the dialog
        // procedure decides. A disabled Cancel button therefore blocks closing too, while a dialog
        // without one still gets the command, with 0 as the button.
        const HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_SYSCOMMAND:
        // A greyed Close in the system menu shuts every way to the command.
        if (sys_command(wParam) == SC_CLOSE && !system_command_enabled(dlg, SC_CLOSE))
            return 0;
        break;
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word of lParam makes wParam the control itself; otherwise wParam is a
        // direction, nonzero for backward.
        if (LOWORD(static_cast<DWORD>(lParam)))
            target = static_cast<HWND>(wParam);
        else {
            HWND focus = GetFocus();
            // A focus outside the dialog is no starting point, so the search begins at the end of
            // the list that suits the direction.
            if (focus && !IsChild(dlg, focus))
                focus = 0;
            target = GetNextDlgTabItem(dlg, focus, wParam != 0);
        }
        if (target && IsChild(dlg, target))
            dialog_set_focus(dlg, target, SelectText::All);
        return 0;
    }
    case DM_GETDEFID:
        // The flag in the high word tells press_default that the id is real; the plain 0 below
        // sends it to IDOK.
        if (d && d->def_id)
            return MAKELONG(static_cast<WORD>(d->def_id), DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (d)
            set_default_id(dlg, *d, wParam);
        return TRUE;
    case WM_GETFONT:
        return d ? d->font : 0;
    case WM_SETFONT:
        // A font the dialog owns is not replaced, since this handle is the one WM_NCDESTROY must
        // delete. A font from outside is only remembered.
        if (d && !d->owns_font)
            d->font = static_cast<HFONT>(wParam);
        return 0;
    case WM_ACTIVATE:
        if (!d)
            break;
        // Leaving stores the focused control, so that coming back can return to it rather than to
        // the first tab stop.
        if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(dlg, focus))
                d->focus = focus;
        } else {
            restore_focus(dlg, *d);
        }
        return 0;
    case WM_SETFOCUS:
        if (d)
            restore_focus(dlg, *d);
        return 0;
    case WM_NCDESTROY:
        // The controls were given this font too and are gone by this message, so it can be
        // deleted. Clearing the fields keeps a second pass from deleting it again.
        if (d && d->owns_font && d->font) {
            DeleteObject(d->font);
            d->font = 0;
            d->owns_font = false;
        }
        break;
    }
    return DefWindowProc(dlg, msg, wParam, lParam);
}

}  // namespace

// d.proc must not be null; both callers test it first. For a module's procedure the guard has to
// live until the call returns, so it is a named local.
BOOL call_dialog_proc(const DialogData& d, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!d.module_proc)
        return d.proc(dlg, msg, wParam, lParam);
    kernel::ModuleCallback guard("DlgProc", kernel::Hnd{dlg}, kernel::Msg{msg}, wParam,
                                 kernel::Hex{static_cast<uint32_t>(lParam)});
    return d.proc(dlg, msg, wParam, lParam);
}

}  // namespace user

LRESULT WINAPI DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("DefDlgProc", kernel::Hnd{dlg}, kernel::Msg{msg}, wParam, lParam);
    user::DialogData* d = user::dialog_data(dlg);
    if (d && d->proc) {
        // Cleared first, so a procedure that returns TRUE without setting a result yields 0 and
        // not the value left by an earlier message.
        SetWindowLong(dlg, DWL_MSGRESULT, 0);
        const BOOL handled = user::call_dialog_proc(*d, dlg, msg, wParam, lParam);
        if (handled) {
            if (user::returns_proc_value(msg) || !IsWindow(dlg))
                return call.ret(static_cast<LRESULT>(handled));
            return call.ret(static_cast<LRESULT>(GetWindowLong(dlg, DWL_MSGRESULT)));
        }
        // The procedure may have destroyed its own dialog, as on a Cancel command; then there is
        // nothing left for the default handling to work on.
        if (!IsWindow(dlg))
            return call.ret(LRESULT(0));
    }
    return call.ret(user::default_handling(dlg, msg, wParam, lParam));
}
