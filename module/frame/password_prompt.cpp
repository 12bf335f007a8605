// The one decision whether the saver may close now: the protection switch, then the unlock prompt.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/frame/internal.h"

BOOL PromptForPassword(HWND owner)
{
    HINSTANCE instance = GetWindowWord(owner, GWW_HINSTANCE);
    // Read afresh on every attempt: the settings record may be older than the profile.
    if (GetPrivateProfileInt(SaverSection, ProtectKey, 0, ProfileFileName) == 0)
        return TRUE;
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(DLGGETPASSWORD), instance);
    if (!proc)
        return FALSE;
    int result = DialogBox(instance, MAKEINTRESOURCE(UnlockDialogId), owner, reinterpret_cast<DLGPROC>(proc));
    FreeProcInstance(proc);
    // -1, a dialog that could not be created, keeps the saver running like a cancel.
    return result == TRUE ? TRUE : FALSE;
}
