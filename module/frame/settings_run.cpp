// Configure mode: runs the settings dialog, owned by the active window or by none.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/frame/internal.h"

// This saver's settings dialog uses only standard controls, so there is nothing to register.
BOOL RegisterSaverDialogClasses(HINSTANCE /*instance*/)
{
    return TRUE;
}

BOOL RunSettingsDialog(HINSTANCE instance, BOOL owned_by_active_window)
{
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG), instance);
    if (!proc)
        return FALSE;
    HWND owner = owned_by_active_window ? GetActiveWindow() : 0;
    if (RegisterSaverDialogClasses(instance)) {
        SaverWindow = 0;
        DialogBox(instance, MAKEINTRESOURCE(SettingsDialogId), owner, reinterpret_cast<DLGPROC>(proc));
    }
    FreeProcInstance(proc);
    return TRUE;
}
