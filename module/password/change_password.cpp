// The change-password dialog: asks for the stored password when there is one, takes the new one
// twice, and stores it scrambled; F1 asks the help viewer.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/password/scramble.h"

namespace {

enum : int {
    IdOldLabel = 100,
    IdNewLabel = 101,
    IdConfirmLabel = 102,
    IdOld = 104,
    IdNew = 105,
    IdConfirm = 106,
};
constexpr DWORD HelpContextChangePassword = 9000;

// One static record serves every opening of the dialog. OnInit refreshes the handles and the
// stored password, while the texts typed by the user stay in the controls and are read when
// needed.
struct ChangePasswordState {
    HWND oldField = 0;
    HWND newField = 0;
    HWND confirmField = 0;
    HWND okButton = 0;
    HWND oldLabel = 0;
    HWND newLabel = 0;
    HWND confirmLabel = 0;
    char storedPassword[PasswordBufferSize] = "";   // as read at initialisation; empty: none set
    UINT helpShown = 0;                               // kept across dialogs
    char helpFileName[1] = "";                        // this saver ships no help file
    char noHelpText[1] = "";
} Change;

// Fields and labels switch together, so a disabled field never has a label that looks active.
void EnableNewFields(BOOL enable)
{
    EnableWindow(Change.newField, enable);
    EnableWindow(Change.newLabel, enable);
    EnableWindow(Change.confirmField, enable);
    EnableWindow(Change.confirmLabel, enable);
}

BOOL OnInit(HWND dlg)
{
    Change.oldField = GetDlgItem(dlg, IdOld);
    Change.newField = GetDlgItem(dlg, IdNew);
    Change.confirmField = GetDlgItem(dlg, IdConfirm);
    Change.okButton = GetDlgItem(dlg, IDOK);
    Change.oldLabel = GetDlgItem(dlg, IdOldLabel);
    Change.newLabel = GetDlgItem(dlg, IdNewLabel);
    Change.confirmLabel = GetDlgItem(dlg, IdConfirmLabel);
    // The limits are posted, not sent, so they take effect when the queue is next processed, after
    // this function has returned.
    PostMessage(Change.oldField, EM_LIMITTEXT, PasswordMaxLength, 0);
    PostMessage(Change.newField, EM_LIMITTEXT, PasswordMaxLength, 0);
    PostMessage(Change.confirmField, EM_LIMITTEXT, PasswordMaxLength, 0);
    GetPrivateProfileString(PasswordSection, PasswordKey, "", Change.storedPassword, sizeof Change.storedPassword,
                            ProfileFileName);
    // With a password stored, the new fields stay disabled until the old field has text. With
    // none, the old field is disabled, and Cancel becomes the default button before OK is
    // disabled, so Enter does not point at a disabled button.
    if (Change.storedPassword[0]) {
        EnableNewFields(FALSE);
        SetFocus(Change.oldField);
    } else {
        EnableWindow(Change.oldField, FALSE);
        EnableWindow(Change.oldLabel, FALSE);
        SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(Change.okButton, FALSE);
        SetFocus(Change.newField);
    }
    return FALSE;   // the focus has been set
}

// Every notification re-evaluates from the field's text, so the states follow the contents.
void OnOldFieldChanged(HWND dlg)
{
    char text[PasswordBufferSize];
    GetDlgItemText(dlg, IdOld, text, sizeof text);
    // Only the presence of text counts here; whether the old password is right is tested in OnOk.
    EnableNewFields(text[0] ? TRUE : FALSE);
}

void OnNewFieldChanged(HWND dlg)
{
    char text[PasswordBufferSize];
    GetDlgItemText(dlg, IdNew, text, sizeof text);
    // With a password stored, OK is enabled even when the new field is empty, so an empty new
    // password can be submitted. With none stored, OK and the default button follow the text:
    // emptying the field makes Cancel the default again.
    if (Change.storedPassword[0]) {
        EnableWindow(Change.okButton, TRUE);
    } else if (text[0]) {
        SendMessage(dlg, DM_SETDEFID, IDOK, 0);
        EnableWindow(Change.okButton, TRUE);
    } else {
        SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(Change.okButton, FALSE);
    }
}

// Closes the viewer only if the last help request succeeded. Both ways out of the dialog, OK and
// Cancel, come through here.
void QuitHelp(HWND dlg)
{
    if (Change.helpShown)
        WinHelp(dlg, Change.helpFileName, HELP_QUIT, 0);
}

// Ends the dialog only when both tests pass; each failure shows its message, clears fields and
// leaves the dialog open for another try.
BOOL OnOk(HWND dlg)
{
    char oldText[PasswordBufferSize];
    char newText[PasswordBufferSize];
    char confirmText[PasswordBufferSize];
    GetDlgItemText(dlg, IdOld, oldText, sizeof oldText);
    // The stored text is scrambled, so the typed one is put through the same function and the two
    // scrambled forms are compared; nothing has to be unscrambled.
    ScramblePassword(oldText);
    GetDlgItemText(dlg, IdNew, newText, sizeof newText);
    GetDlgItemText(dlg, IdConfirm, confirmText, sizeof confirmText);

    // The old password is tested first, and only when one is stored.
    if (Change.storedPassword[0] && lstrcmpi(oldText, Change.storedPassword) != 0) {
        MessageBox(dlg, MsgOldPasswordWrong, CaptionChangePassword, MB_OK | MB_ICONHAND);
        SetDlgItemText(dlg, IdNew, "");
        SetDlgItemText(dlg, IdConfirm, "");
        // Clearing the old field also raises a change notification, and OnOldFieldChanged then
        // disables the new fields again until something is typed.
        SetDlgItemText(dlg, IdOld, "");
        SetFocus(Change.oldField);
        return FALSE;
    }
    if (lstrcmpi(newText, confirmText) != 0) {
        MessageBox(dlg, MsgPasswordMismatch, CaptionChangePassword, MB_OK | MB_ICONHAND);
        // The old password stays in its field, so only the new pair has to be typed again.
        SetDlgItemText(dlg, IdNew, "");
        SetDlgItemText(dlg, IdConfirm, "");
        SetFocus(Change.newField);
        return FALSE;
    }
    // EndDialog only marks the dialog for closing; it is destroyed after the procedure returns, so
    // dlg is still valid for QuitHelp.
    EndDialog(dlg, 1);
    // Scrambling works in place and must wait until the comparison with the confirmation, which is
    // in clear text.
    ScramblePassword(newText);
    WritePrivateProfileString(PasswordSection, PasswordKey, newText, ProfileFileName);
    QuitHelp(dlg);
    return TRUE;
}

void OnHelp(HWND dlg)
{
    Change.helpShown = static_cast<UINT>(WinHelp(dlg, Change.helpFileName, HELP_CONTEXT, HelpContextChangePassword));
    if (!Change.helpShown)
        MessageBox(dlg, Change.noHelpText, SaverTitle, MB_OK);
}

}  // namespace

BOOL CALLBACK DLGCHANGEPASSWORD(HWND dlg, UINT msg, WPARAM wParam, LPARAM /*lParam*/)
{
    // The number is known only at run time, so it cannot be a case label. The first test matters
    // when registration failed: HelpMessage is then 0, which would match WM_NULL.
    if (HelpMessage && msg == HelpMessage) {
        OnHelp(dlg);
        return FALSE;
    }
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(dlg);
    case WM_COMMAND:
        // wParam is the control's identifier alone here, so every kind of notification from a
        // field reaches its handler, not just text changes. The confirmation field has no case, as
        // it is compared only on OK.
        switch (wParam) {
        case IdOld:
            OnOldFieldChanged(dlg);
            return FALSE;
        case IdNew:
            OnNewFieldChanged(dlg);
            return FALSE;
        case IDOK:
            return OnOk(dlg);
        case IDCANCEL:
            // DialogBox returns 0 for a cancel and 1 for a stored change; nothing is written to
            // the profile on this path.
            EndDialog(dlg, 0);
            QuitHelp(dlg);
            return FALSE;
        }
        return FALSE;
    }
    return FALSE;
}
