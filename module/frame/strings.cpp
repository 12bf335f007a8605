// The texts 1000 to 1006 of the string table, in buffers of their own sizes, and their loader.
#include "module/frame/frame.h"

char ProtectKey[22] = "";
// Thirteen bytes hold an 8.3 file name with its terminator: 8 + 1 + 3 + 1.
char ProfileFileName[13] = "";
char PasswordSection[22] = "";
char PasswordKey[16] = "";
char MsgPasswordMismatch[255] = "";
char CaptionChangePassword[30] = "";
char MsgOldPasswordWrong[255] = "";

// Needs ModuleInstance, so it must run after WinMain has set it; until then these texts are empty.
// Each sizeof counts the terminator and bounds the load, which works only while the buffers are
// arrays, not pointers.
void LoadSaverStrings()
{
    LoadString(ModuleInstance, 1000, ProtectKey, sizeof ProtectKey);
    LoadString(ModuleInstance, 1001, ProfileFileName, sizeof ProfileFileName);
    LoadString(ModuleInstance, 1002, PasswordSection, sizeof PasswordSection);
    LoadString(ModuleInstance, 1003, PasswordKey, sizeof PasswordKey);
    LoadString(ModuleInstance, 1004, MsgPasswordMismatch, sizeof MsgPasswordMismatch);
    LoadString(ModuleInstance, 1005, CaptionChangePassword, sizeof CaptionChangePassword);
    LoadString(ModuleInstance, 1006, MsgOldPasswordWrong, sizeof MsgOldPasswordWrong);
}
