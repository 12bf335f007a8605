// Modal and modeless dialogs: DialogBox, DialogBoxParam, CreateDialog, EndDialog and the
// nested message loop that runs a modal dialog while every other window goes on working.
#include "platform/base/trace.h"
#include "platform/kernel/api_call.h"
#include "controls.h"
#include "platform/kernel/resources.h"
#include "dialog.h"
#include "user.h"
#include "window.h"

namespace user {

int run_modal(HWND dlg, HWND owner)
{
    DialogData* d = dialog_data(dlg);
    if (!d)
        return -1;
    d->modal = true;
    HWND owner_top = 0;
    if (Window* o = find_window(owner))
        owner_top = top_level_of(*o).hwnd;
    const bool disable_owner = owner_top && IsWindowEnabled(owner_top);
    if (disable_owner)
        EnableWindow(owner_top, FALSE);
    if (!d->ended && !IsWindowVisible(dlg))
        ShowWindow(dlg, SW_SHOWNORMAL);

    MSG m{};
    while ((d = dialog_data(dlg)) && !d->ended) {
        if (!GetMessage(&m, 0, 0, 0)) {
            // The quit belongs to the loop outside; a run that ended says so to every loop.
            if (!run_ended())
                PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        const base::trace::Hidden hidden(is_secret_keystroke(m), "the keys typed into a password field");
        if (CallMsgFilter(&m, MSGF_DIALOGBOX))
            continue;
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // A loop left without EndDialog counts as cancelled: 0, never a value a caller could take
    // for consent. Looked up again: GetMessage may have destroyed the dialog.
    d = dialog_data(dlg);
    const int result = (d && d->ended) ? d->result : 0;
    if (disable_owner)
        EnableWindow(owner_top, TRUE);
    if (IsWindow(dlg)) {
        const bool was_active = GetActiveWindow() == dlg;
        DestroyWindow(dlg);
        if (was_active && owner_top && IsWindow(owner_top))
            SetActiveWindow(owner_top);
    }
    return result;
}

namespace {

int dialog_box(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    const kernel::DialogTemplate* tpl = kernel::find_dialog(instance, name);
    if (!tpl)
        return -1;
    if (owner && !IsWindow(owner))
        return -1;
    DialogOptions options;
    options.init_param = param;
    options.modal = true;
    const HWND dlg = create_dialog(instance, *tpl, owner, proc, options);
    if (!dlg)
        return -1;
    return run_modal(dlg, owner);
}

}  // namespace

}  // namespace user

int WINAPI DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc)
{
    kernel::ApiCall call("DialogBox", kernel::Hnd{instance}, kernel::Str{template_name}, kernel::Hnd{owner}, proc);
    if (call.fail())
        return call.ret(-1);
    return call.ret(user::dialog_box(instance, template_name, owner, proc, 0));
}

int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param)
{
    kernel::ApiCall call("DialogBoxParam", kernel::Hnd{instance}, kernel::Str{template_name}, kernel::Hnd{owner}, proc,
                         param);
    if (call.fail())
        return call.ret(-1);
    return call.ret(user::dialog_box(instance, template_name, owner, proc, param));
}

HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc)
{
    kernel::ApiCall call("CreateDialog", kernel::Hnd{instance}, kernel::Str{template_name}, kernel::Hnd{owner}, proc);
    if (call.fail())
        return call.ret_handle(HWND(0));
    const kernel::DialogTemplate* tpl = kernel::find_dialog(instance, template_name);
    if (!tpl || (owner && !IsWindow(owner)))
        return call.ret_handle(HWND(0));
    return call.ret_handle(user::create_dialog(instance, *tpl, owner, proc, {}));
}

void WINAPI EndDialog(HWND dlg, int result)
{
    kernel::ApiCall call("EndDialog", kernel::Hnd{dlg}, result);
    if (user::DialogData* d = user::dialog_data(dlg)) {
        d->ended = true;
        d->result = result;
        // A modeless dialog has no loop to leave: it is only hidden.
        if (!d->modal)
            ShowWindow(dlg, SW_HIDE);
    }
    call.ret_void();
}
