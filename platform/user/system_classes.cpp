// USER's start: the system classes, registered from one table of descriptors, and the caption
// painter, before anything can look a class up.
#include "dialog.h"
#include "icons.h"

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
};

bool register_all()
{
    for (const SystemClassDescriptor& d : kSystemClasses) {
        WNDCLASS wc{};
        wc.style = d.style;
        wc.lpfnWndProc = d.proc;
        wc.cbWndExtra = d.window_extra;
        wc.hCursor = d.cursor ? standard_cursor(d.cursor) : HCURSOR(0);
        wc.lpszClassName = d.name;
        register_system_class(wc);
    }
    set_caption_painter(&paint_caption);
    return true;
}

}  // namespace

void start_user()
{
    // System classes are global and outlive every module and every reset for tests.
    [[maybe_unused]] static const bool started = register_all();
}

}  // namespace user
