// The settings dialog: shows the seven settings, limits and stores them on OK, and opens the
// change-password dialog and the About box.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/saver/about_box.h"
#include "module/saver/settings.h"

namespace {

enum : int {
    IdSpeed = 101,
    IdXPosition = 102,
    IdYPosition = 103,
    IdXVelocity = 104,
    IdYVelocity = 105,
    IdProtected = 108,
    IdSetPassword = 109,
    IdInfo = 111,
    IdUsedObjects = 112,
};
constexpr WORD ChangePasswordDialogId = 2000;

struct ConfigDialogState {
    HWND setPasswordButton = 0;
    HWND okButton = 0;
} Config;

BOOL OnInitDialog(HWND dlg)
{
    LoadSaverStrings();
    LoadSaverSettings();
    SetDlgItemInt(dlg, IdSpeed, SaverSettings.speed, FALSE);
    SetDlgItemInt(dlg, IdXPosition, static_cast<UINT>(SaverSettings.xPosition), TRUE);
    SetDlgItemInt(dlg, IdYPosition, static_cast<UINT>(SaverSettings.yPosition), TRUE);
    SetDlgItemInt(dlg, IdXVelocity, static_cast<UINT>(SaverSettings.xVelocity), TRUE);
    SetDlgItemInt(dlg, IdYVelocity, static_cast<UINT>(SaverSettings.yVelocity), TRUE);
    SetDlgItemInt(dlg, IdUsedObjects, static_cast<UINT>(SaverSettings.usedObjects), TRUE);
    SendDlgItemMessage(dlg, IdProtected, BM_SETCHECK, SaverSettings.pwProtected ? 1 : 0, 0);
    Config.setPasswordButton = GetDlgItem(dlg, IdSetPassword);
    EnableWindow(Config.setPasswordButton, SaverSettings.pwProtected ? TRUE : FALSE);
    Config.okButton = GetDlgItem(dlg, IDOK);
    return TRUE;   // the focus goes to the first tab stop, the interval field
}

int16_t ReadSigned(HWND dlg, int id)
{
    return static_cast<int16_t>(GetDlgItemInt(dlg, id, nullptr, TRUE));
}

void OnOk(HWND dlg)
{
    SaverSettings.speed = GetDlgItemInt(dlg, IdSpeed, nullptr, FALSE);
    SaverSettings.xPosition = ReadSigned(dlg, IdXPosition);
    SaverSettings.yPosition = ReadSigned(dlg, IdYPosition);
    SaverSettings.xVelocity = LimitSetting(ReadSigned(dlg, IdXVelocity), 1, 64);
    SaverSettings.yVelocity = LimitSetting(ReadSigned(dlg, IdYVelocity), 1, 64);
    SaverSettings.usedObjects = LimitSetting(ReadSigned(dlg, IdUsedObjects), 1, 32);
    SaverSettings.pwProtected = static_cast<int16_t>(IsDlgButtonChecked(dlg, IdProtected));

    WriteIntSetting(SaverSection, "Speed", static_cast<int16_t>(SaverSettings.speed));
    WriteIntSetting(SaverSection, "xPosition", SaverSettings.xPosition);
    WriteIntSetting(SaverSection, "yPosition", SaverSettings.yPosition);
    WriteIntSetting(SaverSection, "xVelocity", SaverSettings.xVelocity);
    WriteIntSetting(SaverSection, "yVelocity", SaverSettings.yVelocity);
    WriteIntSetting(SaverSection, "usedObjects", SaverSettings.usedObjects);
    WriteIntSetting(SaverSection, ProtectKey, SaverSettings.pwProtected);
    EndDialog(dlg, 1);
}

// The automatic check box has already flipped its own mark; the record follows the click.
void OnProtectedClicked(HWND dlg)
{
    SaverSettings.pwProtected = SaverSettings.pwProtected ? 0 : 1;
    CheckDlgButton(dlg, IdProtected, static_cast<UINT>(SaverSettings.pwProtected));
    EnableWindow(Config.setPasswordButton, SaverSettings.pwProtected ? TRUE : FALSE);
}

void OnSetPassword(HWND dlg)
{
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(DLGCHANGEPASSWORD), ModuleInstance);
    if (!proc)
        return;
    DialogBox(ModuleInstance, MAKEINTRESOURCE(ChangePasswordDialogId), dlg, reinterpret_cast<DLGPROC>(proc));
    FreeProcInstance(proc);
    SendMessage(dlg, WM_NEXTDLGCTL, Config.okButton, 1);
}

BOOL OnCommand(HWND dlg, WPARAM id)
{
    switch (id) {
    case IDOK:
        OnOk(dlg);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    case IdProtected:
        OnProtectedClicked(dlg);
        return FALSE;
    case IdSetPassword:
        OnSetPassword(dlg);
        return FALSE;
    case IdInfo:
        RunAboutBox(dlg);
        return FALSE;
    }
    return FALSE;
}

}  // namespace

BOOL CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dlg, UINT msg, WPARAM wParam, LPARAM /*lParam*/)
{
    // F1 anywhere in the dialog, turned into the help message by the hook.
    if (HelpMessage && msg == HelpMessage) {
        RunAboutBox(dlg);
        return FALSE;
    }
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog(dlg);
    case WM_COMMAND:
        return OnCommand(dlg, wParam);
    }
    return FALSE;
}
