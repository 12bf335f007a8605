// The unlock prompt that a protected saver shows before it closes, and its wrong-password notice.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/password/scramble.h"

namespace {

enum : int { IdIcon = 108, IdPassword = 107 };
constexpr WORD NoticeDialogId = 2002;

struct UnlockState {
    int16_t noticeOpen = 0;     // 1 while the prompt runs the notice
    int16_t noticeEnding = 0;   // 1 once the notice is being ended
} Unlock;

// Signed 16-bit halves, truncating toward zero.
void CentreOnScreen(HWND dlg)
{
    RECT r;
    GetWindowRect(dlg, &r);
    const int16_t cx = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    const int16_t cy = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    const int x = cx / 2 + static_cast<int16_t>(r.left - r.right) / 2;
    const int y = cy / 2 + static_cast<int16_t>(r.top - r.bottom) / 2;
    MoveWindow(dlg, x, y, r.right - r.left, r.bottom - r.top, FALSE);
}

BOOL OnInitPrompt(HWND dlg)
{
    SendDlgItemMessage(dlg, IdIcon, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    SetWindowText(dlg, SaverTitle);
    CentreOnScreen(dlg);
    PostMessage(GetDlgItem(dlg, IdPassword), EM_LIMITTEXT, PasswordMaxLength, 0);
    ShowWindow(dlg, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    return TRUE;   // the focus goes to the password field
}

BOOL EndAsCancelled(HWND dlg)
{
    GetSystemMenu(dlg, TRUE);   // undoes the greyed Close
    EndDialog(dlg, 0);
    return FALSE;
}

void ShowWrongPasswordNotice(HWND dlg, HINSTANCE instance)
{
    Unlock.noticeOpen = 1;
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(DLGINVALIDPASSWORD), instance);
    // Without a procedure instance there is no notice to show; the prompt still ends refused.
    if (proc) {
        DialogBox(instance, MAKEINTRESOURCE(NoticeDialogId), dlg, reinterpret_cast<DLGPROC>(proc));
        FreeProcInstance(proc);
    }
    Unlock.noticeOpen = 0;
}

BOOL OnCheck(HWND dlg, HINSTANCE instance)
{
    char typed[PasswordBufferSize];
    char stored[PasswordBufferSize];
    GetDlgItemText(dlg, IdPassword, typed, sizeof typed);
    GetPrivateProfileString(PasswordSection, PasswordKey, "", stored, sizeof stored, ProfileFileName);
    ScramblePassword(typed);
    if (lstrcmpi(stored, typed) == 0) {
        EndDialog(dlg, 1);
        return TRUE;
    }
    ShowWrongPasswordNotice(dlg, instance);
    return EndAsCancelled(dlg);
}

BOOL OnPromptSysCommand(HWND dlg, WPARAM command)
{
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        // While the notice is up the switch goes to the default, which lets the notice take over.
        return Unlock.noticeOpen ? FALSE : static_cast<BOOL>(dlg);
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
        return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL CALLBACK DLGGETPASSWORD(HWND dlg, UINT msg, WPARAM wParam, LPARAM /*lParam*/)
{
    HINSTANCE instance = GetWindowWord(dlg, GWW_HINSTANCE);
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitPrompt(dlg);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        return wParam == 0 && !Unlock.noticeOpen ? TRUE : FALSE;
    case WM_COMMAND:
        if (wParam == IDOK)
            return OnCheck(dlg, instance);
        if (wParam == IDCANCEL)
            return EndAsCancelled(dlg);
        return FALSE;
    case WM_SYSCOMMAND:
        return OnPromptSysCommand(dlg, wParam);
    }
    return FALSE;
}

BOOL CALLBACK DLGINVALIDPASSWORD(HWND dlg, UINT msg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (msg) {
    case WM_INITDIALOG:
        Unlock.noticeEnding = 0;
        SendDlgItemMessage(dlg, IdIcon, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
        ShowWindow(dlg, SW_SHOWNORMAL);
        SetWindowText(dlg, SaverTitle);
        return TRUE;
    case WM_COMMAND:   // OK, Enter, Escape and Close all end it
        Unlock.noticeEnding = 1;
        EndDialog(dlg, 1);
        return TRUE;
    case WM_NCACTIVATE:
        return wParam == 0 && !Unlock.noticeEnding ? TRUE : FALSE;
    case WM_SYSCOMMAND:
        switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            return static_cast<BOOL>(dlg);
        case SC_TASKLIST:
        case SC_HOTKEY:
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
