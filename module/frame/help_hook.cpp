// The message-filter hook that turns F1 in any dialog box of the task into the help message.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/frame/internal.h"

namespace {

// The first window up from the message's window that is not a child (for a control, its
// dialog), or the last child reached when a parent is missing.
HWND HelpTarget(HWND hwnd)
{
    for (;;) {
        if (!(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD))
            return hwnd;
        HWND parent = GetWindowWord(hwnd, GWW_HWNDPARENT);
        if (!parent)
            return hwnd;
        hwnd = parent;
    }
}

}  // namespace

DWORD CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam)
{
    if (code < 0)
        return DefHookProc(code, wParam, lParam, &NextHelpHook);
    // Menus and other loops: neither help nor the rest of the chain.
    if (code > 0)
        return 0;
    const MSG* msg = FarPtr<const MSG>(lParam);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && msg->hwnd) {
        PostMessage(HelpTarget(msg->hwnd), HelpMessage, 0, 0);
        return 1;   // consumed: the dialog never sees the key
    }
    return DefHookProc(code, wParam, lParam, &NextHelpHook);
}
