// The dialog manager as the other USER files see it: a dialog's state, building one from a
// template, the modal loop, and focus moves that know about edit fields and default buttons.
#pragma once

#include <cstdint>

#include "platform/api/windows.h"
#include "forward.h"
#include "window.h"

namespace user {

// The class name of dialogs made without a CLASS statement.
constexpr const char* kDialogClass = "#32770";

struct DialogData : WindowData {
    DLGPROC proc = nullptr;
    bool module_proc = true;    // the module's: called under the callback guard
    bool modal = false;
    bool ended = false;
    int result = 0;
    HFONT font = 0;             // what WM_SETFONT gave the controls
    bool owns_font = false;
    int base_x = 0;             // dialog base units of its font, in pixels
    int base_y = 0;
    UINT def_id = 0;            // DM_SETDEFID; 0 when none was set and no button is default
    HWND focus = 0;             // the control to give the focus back to on activation
    LONG msg_result = 0;        // DWL_MSGRESULT
    bool message_box = false;   // asks for its background as a message box (CTLCOLOR_MSGBOX)
};

DialogData* dialog_data(HWND hwnd);   // nullptr for a window that is not a dialog
// Calls the dialog's procedure, under the module-callback guard when it is module code.
BOOL call_dialog_proc(const DialogData& d, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

struct DialogOptions {
    LPARAM init_param = 0;
    bool module_proc = true;
    bool centre = false;        // on the screen, as message boxes stand
    bool modal = false;
    bool message_box = false;
};
// Creates the dialog and its controls, sends WM_INITDIALOG and shows it when its style says
// so. 0 when the window or one of its controls cannot be made.
HWND create_dialog(HINSTANCE instance, const kernel::DialogTemplate& tpl, HWND owner, DLGPROC proc,
                   const DialogOptions& options);
// Runs the dialog modally over owner (disabled meanwhile) and destroys it; the EndDialog result.
int run_modal(HWND dlg, HWND owner);

// Moves the focus to a control as the dialog manager does: an edit field gets its whole text
// selected when asked, and a push button taking the focus shows itself as the default meanwhile.
enum class SelectText : uint8_t { Keep, All };
void dialog_set_focus(HWND dlg, HWND ctl, SelectText select);

// The control's text with the '&' prefix resolved: its mnemonic, upper case, or 0.
uint8_t mnemonic_of(HWND ctl);

// The horizontal base unit of a dialog with a FONT statement.
int dialog_base_x(const gdi::Font& font);
// Base units of the system font: what GetDialogBaseUnits reports.
int system_base_x();
int system_base_y();

}  // namespace user
