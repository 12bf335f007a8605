// The saver window's standard behaviour: ending on input, the mouse threshold, refusing to lose
// activation or be closed by the system, the hidden cursor, and the quit message at destruction.
#include <windows.h>

#include "module/frame/frame.h"
#include "module/frame/internal.h"

namespace {

struct DefaultSaverState {
    BOOL mouseOriginSet = FALSE;
    POINT mouseOrigin = { 0, 0 };   // screen coordinates
    BOOL saverClosing = FALSE;      // from the start of a close attempt until the window is gone
} State;

constexpr int MouseThreshold = 3;   // horizontal plus vertical distance

// A button press moves the cursor one pixel up and to the side, so that a following
// movement is not mistaken for a new one.
void NudgeCursor()
{
    POINT p;
    GetCursorPos(&p);
    p.x = static_cast<int16_t>(p.x + 1);
    p.y = static_cast<int16_t>(p.y + 1);
    SetCursorPos(p.x, p.y);
    POINT q;
    GetCursorPos(&q);
    // Blocked in both coordinates (the bottom right corner): go left instead of right.
    if (q.x != p.x && q.y != p.y)
        p.x = static_cast<int16_t>(p.x - 2);
    p.y = static_cast<int16_t>(p.y - 2);
    SetCursorPos(p.x, p.y);
}

LONG CloseAttempt(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Re-entered from the unlock dialog's loop, or the close is already under way.
    if (State.saverClosing)
        return 0;
    State.saverClosing = TRUE;
    if (PromptForPassword(SaverWindow)) {
        PostMessage(hwnd, WM_CLOSE, 0, 0);
    } else {
        State.saverClosing = FALSE;
        SetFocus(hwnd);
        if (msg == WM_MOUSEMOVE)
            State.mouseOriginSet = FALSE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// WM_MOUSEMOVE, and a lost activation, which counts as a movement.
LONG OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!State.mouseOriginSet) {
        GetCursorPos(&State.mouseOrigin);
        State.mouseOriginSet = TRUE;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The position is read afresh; the message's lParam is not trusted for it.
    POINT p;
    GetCursorPos(&p);
    int distance = (p.x > State.mouseOrigin.x ? p.x - State.mouseOrigin.x : State.mouseOrigin.x - p.x)
                 + (p.y > State.mouseOrigin.y ? p.y - State.mouseOrigin.y : State.mouseOrigin.y - p.y);
    if (distance > MouseThreshold)
        return CloseAttempt(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

LONG DefaultSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            return OnMouseMove(hwnd, msg, wParam, lParam);
        break;
    case WM_SETCURSOR:
        SetCursor(0);
        break;
    case WM_NCACTIVATE:
        // The unlock dialog must be able to take the activation while it asks.
        if (wParam == 0 && !State.saverClosing)
            return 0;
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE)
            return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return CloseAttempt(hwnd, msg, wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        NudgeCursor();
        return CloseAttempt(hwnd, msg, wParam, lParam);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
