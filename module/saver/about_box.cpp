// The About box: runs dialog 150 modally over the settings dialog; OK, Enter, Escape and the
// system menu's Close end it.
#include "module/saver/about_box.h"

#include "module/frame/exports.h"
#include "module/frame/frame.h"

namespace {
constexpr WORD AboutDialogId = 150;
}

void RunAboutBox(HWND owner)
{
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(ABOUTDLGPROC), ModuleInstance);
    if (!proc)
        return;
    DialogBoxParam(ModuleInstance, MAKEINTRESOURCE(AboutDialogId), owner, reinterpret_cast<DLGPROC>(proc), 0);
    FreeProcInstance(proc);
}

// Ends the box with 1 on OK or Cancel; every command counts as handled. The help message that F1
// posts to the box itself falls through as unhandled, so F1 in the box does nothing.
BOOL CALLBACK ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL)
            EndDialog(dlg, 1);
        return TRUE;
    }
    return FALSE;
}
