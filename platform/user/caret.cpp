// The system caret: one per system, owned by a window, drawn by inverting its rectangle, hidden
// by a count, blinking on a timer of USER's own every GetCaretBlinkTime.
#include "caret.h"

#include <optional>

#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "painter.h"
#include "state.h"
#include "timer.h"
#include "window.h"

namespace user {

namespace {

constexpr UINT kBlinkTimer = 0xFFFF;   // the caret's own id among its window's system timers

CaretState& caret() { return state().caret; }

// Inverts the caret's rectangle on its window, within what of the window is visible.
void invert_caret()
{
    CaretState& c = caret();
    const HDC hdc = GetDC(c.hwnd);
    if (std::optional<Painter> p = Painter::from_dc(hdc))
        p->invert({c.x, c.y, c.x + c.width, c.y + c.height});
    ReleaseDC(c.hwnd, hdc);
    c.drawn = !c.drawn;
}

void take_off()
{
    if (caret().drawn)
        invert_caret();
}

bool showing() { return caret().hwnd && caret().hide_count == 0 && !caret().painting; }

void destroy()
{
    CaretState& c = caret();
    if (!c.hwnd)
        return;
    take_off();
    kill_system_timer(c.hwnd, kBlinkTimer);
    const UINT blink = c.blink_ms;
    c = CaretState{};
    c.blink_ms = blink;
}

bool owns(HWND hwnd) { return hwnd == 0 || hwnd == caret().hwnd; }

}  // namespace

void caret_paint_begins(HWND hwnd)
{
    CaretState& c = caret();
    if (c.hwnd && c.hwnd == hwnd && !c.painting) {
        c.drawn_before_paint = c.drawn;
        take_off();
        c.painting = true;
    }
}

void caret_paint_ends(HWND hwnd)
{
    CaretState& c = caret();
    if (c.hwnd && c.hwnd == hwnd && c.painting) {
        c.painting = false;
        if (c.drawn_before_paint && c.hide_count == 0)
            invert_caret();
    }
}

void caret_show_now()
{
    CaretState& c = caret();
    if (!showing())
        return;
    if (!c.drawn)
        invert_caret();
    set_system_timer(c.hwnd, kBlinkTimer, c.blink_ms);
}

void caret_timer(HWND hwnd, UINT id)
{
    CaretState& c = caret();
    if (id == kBlinkTimer && hwnd == c.hwnd && showing())
        invert_caret();
}

void caret_window_destroyed(HWND hwnd)
{
    if (hwnd && hwnd == caret().hwnd)
        destroy();
}

}  // namespace user

using namespace user;

BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    kernel::ApiCall call("CreateCaret", kernel::Hnd{hwnd}, kernel::Hnd{bitmap}, width, height);
    if (!find_window(hwnd))
        return call.ret(FALSE);
    if (bitmap) {
        kernel::fixme("CreateCaret: a caret of a bitmap's shape or grey is not done yet");
        return call.ret(FALSE);
    }
    destroy();
    CaretState& c = caret();
    c.hwnd = hwnd;
    // Width and height 0 mean the system's: a window border wide, the system font high.
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : gdi::system_font().metrics().tmHeight;
    c.hide_count = 1;   // made hidden: ShowCaret shows it
    return call.ret(TRUE);
}

void WINAPI DestroyCaret(void)
{
    kernel::ApiCall call("DestroyCaret");
    destroy();
}

void WINAPI ShowCaret(HWND hwnd)
{
    kernel::ApiCall call("ShowCaret", kernel::Hnd{hwnd});
    CaretState& c = caret();
    if (!c.hwnd || !owns(hwnd) || c.hide_count == 0)
        return;
    // The blink starts: the caret comes on at its first tick.
    if (--c.hide_count == 0)
        set_system_timer(c.hwnd, kBlinkTimer, c.blink_ms);
}

void WINAPI HideCaret(HWND hwnd)
{
    kernel::ApiCall call("HideCaret", kernel::Hnd{hwnd});
    CaretState& c = caret();
    if (!c.hwnd || !owns(hwnd))
        return;
    if (c.hide_count++ == 0) {
        take_off();
        kill_system_timer(c.hwnd, kBlinkTimer);
    }
}

void WINAPI SetCaretPos(int x, int y)
{
    kernel::ApiCall call("SetCaretPos", x, y);
    CaretState& c = caret();
    if (!c.hwnd)
        return;
    // Off while it moves; where it went it is as it was, in the same blink.
    const bool was_drawn = c.drawn;
    take_off();
    c.x = x;
    c.y = y;
    if (was_drawn)
        invert_caret();
}

void WINAPI GetCaretPos(LPPOINT point)
{
    kernel::ApiCall call("GetCaretPos", kernel::Ptr{point});
    if (point)
        *point = POINT{static_cast<int16_t>(caret().x), static_cast<int16_t>(caret().y)};
}

void WINAPI SetCaretBlinkTime(UINT ms)
{
    kernel::ApiCall call("SetCaretBlinkTime", ms);
    CaretState& c = caret();
    c.blink_ms = ms ? ms : 1;
    if (c.hwnd && c.hide_count == 0)
        set_system_timer(c.hwnd, kBlinkTimer, c.blink_ms);
}

UINT WINAPI GetCaretBlinkTime(void)
{
    kernel::ApiCall call("GetCaretBlinkTime");
    return call.ret(caret().blink_ms);
}
