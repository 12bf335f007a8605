// What the module's folders share with its frame: the module-wide values the entry sets,
// the texts 1000 to 1006 of the string table, and the saver window's default procedure.
#pragma once

#include <windows.h>

// Set by the entry before either run mode starts.
extern HINSTANCE ModuleInstance;
extern char SaverSection[40];        // string 1007: the saver's profile section and help message name
extern UINT HelpMessage;             // 0 when the registration failed
extern HWND SaverWindow;             // 0 until the saver window exists, always 0 in configure mode

extern const char SaverTitle[40];    // caption of the password prompts and the help failure box

// Texts 1000 to 1006, filled by LoadSaverStrings and read-only afterwards.
extern char ProtectKey[22];
extern char ProfileFileName[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char MsgPasswordMismatch[255];
extern char CaptionChangePassword[30];
extern char MsgOldPasswordWrong[255];

void LoadSaverStrings();

LONG DefaultSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
