// Base types of the 16-bit Windows API as this platform provides them: sizes, handles, macros.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define PASCAL
#define FAR
#define NEAR
#define CONST const

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;       // 16 bits, as in Win16
using BOOL = int16_t;        // 16 bits, as in Win16
using LONG = int32_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;     // addresses travel in it as far addresses (FarPtr)
using LRESULT = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;   // 0x00BBGGRR
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Every handle is a 16-bit value; the high four bits say which table it indexes, so a handle
// of the wrong kind is refused like a stale one.
using HANDLE = uint16_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HBITMAP = HANDLE;
using HRGN = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HGLOBAL = HANDLE;
using HRSRC = HANDLE;

// A "far procedure pointer". void(*)(void) converts to and from every other function pointer
// type without a cast warning, which is what MakeProcInstance and GetProcAddress need.
using FARPROC = void (*)(void);

struct POINT {
    int16_t x;
    int16_t y;
};

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

struct SIZE {
    int16_t cx;
    int16_t cy;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr LONG MAKELONG(WORD lo, WORD hi) { return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16)); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Resource names: a small integer id travels in a pointer whose high bits are zero.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// Far pointers. 16-bit code keeps pointers in 32-bit LPARAMs and LONGs (a MSG* in a hook's
// lParam, a CREATESTRUCT* in WM_CREATE, a text in WM_SETTEXT, a window procedure in
// GWL_WNDPROC). Native pointers are wider here, so they travel as 32-bit far addresses that
// the platform hands out and maps back: the same pointer always gets the same value, NULL is 0,
// and a value the platform never handed out maps to NULL.
LONG WINAPI FarFromPtr(const void* p);
void* WINAPI PtrFromFar(LONG far_address);
LONG WINAPI FarFromProc(FARPROC proc);
FARPROC WINAPI ProcFromFar(LONG far_address);
template <class T>
T* FarPtr(LONG far_address)
{
    return static_cast<T*>(PtrFromFar(far_address));
}
template <class Proc>
Proc FarProc(LONG far_address)
{
    return reinterpret_cast<Proc>(ProcFromFar(far_address));
}
template <class Proc>
LONG FarFromProc(Proc proc)
{
    return FarFromProc(reinterpret_cast<FARPROC>(proc));
}
