// The frame's own parts: the run modes, the saver window and its class, the help hook's
// chain and the decision whether the saver may close.
#pragma once

#include <windows.h>

extern FARPROC HelpHookInstance;
extern HOOKPROC NextHelpHook;

constexpr WORD SaverIconId = 100;
constexpr WORD SettingsDialogId = 2003;
constexpr WORD UnlockDialogId = 2001;

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
BOOL RunSettingsDialog(HINSTANCE instance, BOOL owned_by_active_window);
BOOL RegisterSaverDialogClasses(HINSTANCE instance);
BOOL PromptForPassword(HWND owner);
