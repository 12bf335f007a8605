// Keyboard navigation in dialogs: IsDialogMessage (Tab, arrows, Enter, Esc, mnemonics),
// GetNextDlgTabItem, GetNextDlgGroupItem, and the focus moves they make.
#include <vector>

#include "platform/base/ascii.h"
#include "platform/kernel/api_call.h"
#include "class.h"
#include "controls.h"
#include "dialog.h"
#include "gdi_view.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

// The dialog's controls in tab order: the order the template created them.
std::vector<HWND> controls_of(HWND dlg)
{
    Window* w = find_window(dlg);
    if (!w)
        return {};
    // Returned by value, so a caller can walk the list while the messages it sends change the
    // dialog's children.
    return w->children;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// The direct child of dlg that holds hwnd, or 0.
HWND control_holding(HWND dlg, HWND hwnd)
{
    // Climbs from hwnd through its parents until the parent is dlg, so a window nested inside a
    // control yields that control. Starting at dlg itself, or running out of parents, gives 0.
    Window* w = find_window(hwnd);
    while (w && w->hwnd != dlg) {
        if (w->parent == dlg)
            return w->hwnd;
        w = find_window(w->parent);
    }
    return 0;
}

int index_of(const std::vector<HWND>& list, HWND hwnd)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == hwnd)
            return static_cast<int>(i);
    return -1;
}

// The query carries msg when a particular message is at stake, and null when only the general
// nature of the control matters.
UINT dlg_code(HWND hwnd, const MSG* msg)
{
    return hwnd ? static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, 0, FarFromPtr(msg))) : 0;
}

bool class_is(HWND hwnd, const char* name)
{
    Window* w = find_window(hwnd);
    return w && w->cls && base::ascii_equal_nocase(w->cls->name, name);
}

// The command goes out even when the dialog has no control with this id, with 0 as the button: Esc
// sends IDCANCEL whether or not there is a Cancel button.
void press(HWND dlg, UINT id)
{
    const HWND btn = GetDlgItem(dlg, static_cast<int>(id));
    if (btn && !IsWindowEnabled(btn)) {
        MessageBeep(0);   // a disabled default does nothing
        return;
    }
    SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(btn, BN_CLICKED));
}

// A focused button that reports itself as the default wins. Otherwise the dialog is asked by
// message, so its procedure can answer in place of the stored def_id; IDOK stands in when the
// answer lacks DC_HASDEFID.
void press_default(HWND dlg, HWND focus)
{
    if (focus && (dlg_code(focus, nullptr) & DLGC_DEFPUSHBUTTON)) {
        press(dlg, static_cast<UINT>(GetDlgCtrlID(focus)));
        return;
    }
    const DWORD r = static_cast<DWORD>(SendMessage(dlg, DM_GETDEFID, 0, 0));
    press(dlg, HIWORD(r) == DC_HASDEFID ? LOWORD(r) : static_cast<UINT>(IDOK));
}

// The control a mnemonic names, searched from the one after the focus round to it.
bool do_mnemonic(HWND dlg, uint8_t ch, HWND focus)
{
    const uint8_t want = upper_ansi(ch);
    // mnemonic_of gives 0 for a control without a mnemonic, so a search for 0 would match those.
    if (want == 0)
        return false;
    const std::vector<HWND> list = controls_of(dlg);
    const int n = static_cast<int>(list.size());
    const int start = index_of(list, focus);
    for (int i = 1; i <= n; ++i) {
        // With five controls and the focus at 3 the order is 4, 0, 1, 2, 3. Without a focused
        // control start is -1 and the search begins at 0.
        const HWND c = list[static_cast<size_t>(((start + i) % n + n) % n)];
        if (!usable(c) || mnemonic_of(c) != want)
            continue;
        const DWORD kind = button_kind(style_of(c));
        if (class_is(c, "BUTTON") && kind != BS_GROUPBOX) {
            // A check box or radio button gets the focus before its click; for a push button the
            // focus is not moved here.
            if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON)
                dialog_set_focus(dlg, c, SelectText::Keep);
            button_click(c);
            return true;
        }
        // A label: the focus goes to the first tab stop after it.
        const int at = index_of(list, c);
        // A group box comes this way too. The search does not wrap, and a label with no usable tab
        // stop after it still uses up the key.
        for (int j = at + 1; j < n; ++j) {
            const HWND t = list[static_cast<size_t>(j)];
            if (usable(t) && (style_of(t) & WS_TABSTOP)) {
                dialog_set_focus(dlg, t, SelectText::All);
                return true;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

uint8_t mnemonic_of(HWND ctl)
{
    Window* w = find_window(ctl);
    if (!w || !w->cls)
        return 0;
    const DWORD style = w->style;
    if (base::ascii_equal_nocase(w->cls->name, "STATIC")) {
        // Only the static kinds that show text can carry a mnemonic: those up to SS_RIGHT,
        // SS_SIMPLE and SS_LEFTNOWORDWRAP. With SS_NOPREFIX an ampersand is plain text.
        const DWORD kind = static_kind(style);
        if ((style & SS_NOPREFIX) || (kind > SS_RIGHT && kind != SS_SIMPLE && kind != SS_LEFTNOWORDWRAP))
            return 0;
    } else if (!base::ascii_equal_nocase(w->cls->name, "BUTTON")) {
        return 0;
    }
    const gdi::Unprefixed u = gdi::strip_prefixes(w->text);
    if (u.mnemonic == std::string::npos)
        return 0;
    // Folded to upper case just as do_mnemonic folds the typed character, so "&Save" answers to
    // both s and S.
    return upper_ansi(static_cast<uint8_t>(u.text[u.mnemonic]));
}

void dialog_set_focus(HWND dlg, HWND ctl, SelectText select)
{
    if (!ctl)
        return;
    const UINT code = dlg_code(ctl, nullptr);
    if (DialogData* d = dialog_data(dlg)) {
        const HWND old = control_holding(dlg, GetFocus());
        const HWND def_btn = d->def_id ? GetDlgItem(dlg, static_cast<int>(d->def_id)) : 0;
        // A push button with the focus is the one Enter presses, and looks it.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            // The default look moves while def_id stays. With OK as default, focus on Cancel makes
            // OK plain and Cancel default; focus going on to an edit field makes Cancel plain and
            // gives OK the look back.
            if (old && old != ctl && is_push_button(old))
                SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            if (def_btn && def_btn != ctl && is_push_button(def_btn))
                SendMessage(def_btn, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            SendMessage(ctl, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        } else {
            if (old && old != def_btn && is_push_button(old))
                SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            if (def_btn && is_push_button(def_btn))
                SendMessage(def_btn, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        d->focus = ctl;
    }
    SetFocus(ctl);
    // An end of 0x7FFF lies past the text of an ordinary field and is cut to its length, which
    // selects everything.
    if (select == SelectText::All && (code & DLGC_HASSETSEL))
        SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

}  // namespace user

HWND WINAPI GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    kernel::ApiCall call("GetNextDlgTabItem", kernel::Hnd{dlg}, kernel::Hnd{ctl}, previous);
    const std::vector<HWND> list = user::controls_of(dlg);
    const int n = static_cast<int>(list.size());
    int start = user::index_of(list, user::control_holding(dlg, ctl));
    // Without a starting control the walk begins just outside the list: forward from -1 meets
    // index 0 first, backward from n meets n - 1.
    if (start < 0)
        start = previous ? n : -1;
    for (int i = 1; i <= n; ++i) {
        const int at = previous ? start - i : start + i;
        // The second addition of n is for walking backward: with four controls, -1 % 4 is -1, and
        // (-1 + 4) % 4 gives 3, the last one. An empty list never enters the loop, so n is not 0
        // here.
        const HWND c = list[static_cast<size_t>((at % n + n) % n)];
        if (user::usable(c) && (user::style_of(c) & WS_TABSTOP))
            return call.ret_handle(c);
    }
    return call.ret_handle(ctl && IsChild(dlg, ctl) ? ctl : HWND(0));
}

HWND WINAPI GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    kernel::ApiCall call("GetNextDlgGroupItem", kernel::Hnd{dlg}, kernel::Hnd{ctl}, previous);
    const std::vector<HWND> list = user::controls_of(dlg);
    const int i = user::index_of(list, user::control_holding(dlg, ctl));
    if (i < 0)
        return call.ret_handle(HWND(0));
    // The group runs from the control that starts it (WS_GROUP, or the first) to the next start.
    int first = i;
    while (first > 0 && !(user::style_of(list[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int end = i + 1;
    while (end < static_cast<int>(list.size()) && !(user::style_of(list[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    const int n = end - first;
    for (int k = 1; k < n; ++k) {
        const int at = previous ? i - k : i + k;
        // Wraps inside the group. For a group at 3 to 5, forward from 5 gives at = 6, offset 0 and
        // index 3; backward from 3 gives at = 2, offset 2 and index 5.
        const HWND c = list[static_cast<size_t>(first + ((at - first) % n + n) % n)];
        if (user::usable(c))
            return call.ret_handle(c);
    }
    // No other usable member: the control stays where it is, which IsDialogMessage recognises as
    // no move.
    return call.ret_handle(list[static_cast<size_t>(i)]);
}

BOOL WINAPI IsDialogMessage(HWND dlg, LPMSG msg)
{
    kernel::ApiCall call("IsDialogMessage", kernel::Hnd{dlg}, kernel::Ptr{msg});
    if (!msg || !IsWindow(dlg))
        return call.ret(FALSE);
    // FALSE leaves the message to the caller's own loop, which must then translate and dispatch
    // it.
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))
        return call.ret(FALSE);
    const HWND focus = user::control_holding(dlg, GetFocus());
    // Asked of the window the message is for, which may be nested inside the control that focus
    // names.
    const UINT code = user::dlg_code(msg->hwnd, msg);
    switch (msg->message) {
    case WM_KEYDOWN:
        switch (msg->wParam) {
        case VK_TAB:
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                break;
            if (const HWND next = GetNextDlgTabItem(dlg, focus, GetKeyState(VK_SHIFT) < 0))
                user::dialog_set_focus(dlg, next, user::SelectText::All);
            return call.ret(TRUE);
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
                break;
            const HWND next = focus ? GetNextDlgGroupItem(dlg, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP) : 0;
            if (next && next != focus) {
                user::dialog_set_focus(dlg, next, user::SelectText::All);
                // Arrowing onto an automatic radio button also checks it, so the choice follows
                // the focus.
                if (user::class_is(next, "BUTTON") && user::button_kind(user::style_of(next)) == BS_AUTORADIOBUTTON)
                    user::button_click(next);
            }
            return call.ret(TRUE);
        }
        case VK_RETURN:
            // DLGC_WANTCHARS alone does not keep Enter: in a single-line edit field it still
            // presses the default button.
            if (code & DLGC_WANTALLKEYS)
                break;
            user::press_default(dlg, focus);
            return call.ret(TRUE);
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS)
                break;
            user::press(dlg, IDCANCEL);
            return call.ret(TRUE);
        }
        break;
    case WM_CHAR:
        // In an edit field a letter is text; anywhere else it may be a mnemonic.
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
            break;
        if (user::do_mnemonic(dlg, static_cast<uint8_t>(msg->wParam), focus))
            return call.ret(TRUE);
        break;
    case WM_SYSCHAR:
        // No dialog code is tested here, so Alt with a letter finds its control even while an edit
        // field has the focus.
        if (user::do_mnemonic(dlg, static_cast<uint8_t>(msg->wParam), focus))
            return call.ret(TRUE);
        break;
    }
    // Whatever navigation did not use is delivered here. Translating matters as well: it turns a
    // letter's WM_KEYDOWN into the WM_CHAR that is later tried as a mnemonic.
    TranslateMessage(msg);
    DispatchMessage(msg);
    // TRUE means the message is already dealt with; a caller that dispatched it again would
    // deliver it twice.
    return call.ret(TRUE);
}
