// Saver mode's window class and the full-screen topmost window.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/frame/internal.h"

namespace {
constexpr char SaverClassName[] = "WindowsScreenSaverClass";
}

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous)
{
    // Another instance runs (saver or settings): this one leaves it alone.
    if (previous)
        return FALSE;

    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = SCREENSAVERPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(SaverIconId));
    wc.hCursor = 0;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = SaverClassName;
    if (!RegisterClass(&wc))
        return FALSE;

    // WM_CREATE reaches SCREENSAVERPROC inside this call, so settings and timer are in place
    // before the message loop runs and before any input can arrive.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                                 instance, nullptr);
    return SaverWindow != 0 ? TRUE : FALSE;
}
