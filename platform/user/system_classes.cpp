// USER's start: the system classes, registered from one table of descriptors before anything
// can look a class up, and known by their procedures as platform code.
#include <algorithm>

#include "class.h"
#include "controls.h"
#include "desktop.h"
#include "dialog.h"
#include "icons.h"
#include "menu_popup.h"
#include "state.h"

namespace user {

namespace {

struct SystemClassDescriptor {
    const char* name;
    WNDPROC proc;
    UINT style;
    int window_extra;
    WORD cursor;   // IDC_*_ID; 0: the class sets none
};

const SystemClassDescriptor kSystemClasses[] = {
    {kDesktopClass, desktop_proc, 0, 0, 0},
    {kDialogClass, DefDlgProc, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA, IDC_ARROW_ID},
    {"BUTTON", button_proc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW_ID},
    {"EDIT", edit_proc, CS_DBLCLKS, 0, IDC_ARROW_ID},
    {"STATIC", static_proc, CS_PARENTDC, 0, IDC_ARROW_ID},
    {kMenuClass, menu_popup_proc, CS_SAVEBITS, 0, IDC_ARROW_ID},
};

}  // namespace

void start_user()
{
    // System classes are global: every module sees them, none can take them away.
    bool& started = state().classes.started;
    if (started)
        return;
    started = true;
    for (const SystemClassDescriptor& d : kSystemClasses) {
        WNDCLASS wc{};
        wc.style = d.style;
        wc.lpfnWndProc = d.proc;
        wc.cbWndExtra = d.window_extra;
        wc.hCursor = d.cursor ? standard_cursor(d.cursor) : HCURSOR(0);
        wc.lpszClassName = d.name;
        register_system_class(wc);
    }
}

bool is_platform_proc(WNDPROC proc)
{
    return std::any_of(std::begin(kSystemClasses), std::end(kSystemClasses),
                       [proc](const SystemClassDescriptor& d) { return d.proc == proc; });
}

}  // namespace user
