// KERNEL: modules, procedure instances, resources, profile files and the ANSI text helpers.
#pragma once

#include "windef.h"

// Module and procedure instances
FARPROC WINAPI MakeProcInstance(FARPROC proc, HINSTANCE instance);
void WINAPI FreeProcInstance(FARPROC proc);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);   // name or MAKEINTRESOURCE(ordinal)
HMODULE WINAPI GetModuleHandle(LPCSTR module_name);
int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

// Resources (the string table is read by LoadString in winuser.h)
constexpr WORD RT_ICON_ID = 3;
constexpr WORD RT_DIALOG_ID = 5;
constexpr WORD RT_STRING_ID = 6;
constexpr WORD RT_GROUP_ICON_ID = 14;
#define RT_ICON MAKEINTRESOURCE(RT_ICON_ID)
#define RT_DIALOG MAKEINTRESOURCE(RT_DIALOG_ID)
#define RT_STRING MAKEINTRESOURCE(RT_STRING_ID)
#define RT_GROUP_ICON MAKEINTRESOURCE(RT_GROUP_ICON_ID)
HRSRC WINAPI FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);

// Profile files
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file);
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                                   int size, LPCSTR file);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size);
BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);

// Text over Windows-1252
int WINAPI lstrlen(LPCSTR text);
int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR WINAPI lstrcpy(LPSTR dest, LPCSTR src);
LPSTR WINAPI lstrcat(LPSTR dest, LPCSTR src);
LPSTR WINAPI AnsiUpper(LPSTR text);
LPSTR WINAPI AnsiLower(LPSTR text);
int __attribute__((format(printf, 2, 3))) wsprintf(LPSTR buffer, LPCSTR format, ...);

// Time
DWORD WINAPI GetCurrentTime(void);   // milliseconds since the task started, on the run's clock
DWORD WINAPI GetTickCount(void);
