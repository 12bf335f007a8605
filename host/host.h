// The host frame's module-wide values and routines that the saver, password and control files use.
#pragma once

#include <windows.h>

// Set by the entry before either run mode starts.
extern HINSTANCE ModuleInstance;
extern char SaverSection[40];        // string 1007: the saver's profile section and help message name
extern UINT HelpMessage;             // 0 when the registration failed
extern FARPROC HelpHookInstance;
extern HOOKPROC NextHelpHook;
extern HWND SaverWindow;             // 0 until the saver window exists, always 0 in configure mode

extern const char SaverTitle[40];    // caption of the password prompts and the help failure box

constexpr WORD SaverIconId = 100;
constexpr WORD SettingsDialogId = 2003;
constexpr WORD UnlockDialogId = 2001;

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
BOOL RunSettingsDialog(HINSTANCE instance, BOOL owned_by_active_window);
BOOL RegisterSaverDialogClasses(HINSTANCE instance);

LONG DefaultSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PromptForPassword(HWND owner);
