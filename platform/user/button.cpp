// The BUTTON class: push buttons, default push buttons, check boxes, radio buttons and group
// boxes; clicks by mouse and Space, check states, BN_CLICKED to the parent.
#include "class.h"
#include "platform/base/ascii.h"
#include "colours.h"
#include "control_colour.h"
#include "control_common.h"
#include "control_look.h"
#include "controls.h"
#include "dialog.h"
#include "painter.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

// The families the BS_* kinds fall into: how a button looks and what it answers.
enum class Kind : uint8_t { Push, Check, Radio, Group, Other };

// BM_GETSTATE's bits beside the check state.
constexpr LRESULT kStatePushed = 0x0004;
constexpr LRESULT kStateFocus = 0x0008;

// Per-window state that data_of fetches and button_proc hands to its handlers. Mouse and Space
// each have a flag of their own, but both drive the one pressed field, so a change to either path
// must allow for the other.
struct ButtonData : WindowData {
    // 0 is unchecked, 1 checked, 2 the third state. BM_SETSTYLE leaves it alone, so a button
    // turned into a kind without a check can still carry an old value; BM_GETCHECK answers 0 then.
    UINT check = 0;
    bool pressed = false;     // drawn pushed in: mouse held inside, or Space held
    bool focused = false;
    bool tracking = false;    // the mouse captured since a press inside
    bool space_down = false;
    HFONT font = 0;
};

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Expects a style already reduced by button_kind: a full window style with WS_CHILD in it would
// match no case and come out as Other.
Kind kind_of(DWORD bs)
{
    switch (bs) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_OWNERDRAW: return Kind::Push;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::Group;
    }
    return Kind::Other;
}

bool has_check(Kind kind) { return kind == Kind::Check || kind == Kind::Radio; }

ButtonData* data_of(HWND hwnd) { return window_data<ButtonData>(hwnd); }

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void paint(HWND hwnd, const ButtonData& b)
{
    paint_window(hwnd, [&](Painter& p, const gdi::Rect& r, HDC hdc) {
        Window* w = find_window(hwnd);
        const DWORD style = w ? w->style : 0;
        const Kind kind = kind_of(button_kind(style));
        // Asked before anything is drawn, because the parent's answer to WM_CTLCOLOR sets the
        // colours that look and the background fill use below.
        const ControlColours colours = control_colours(hwnd, hdc, CTLCOLOR_BTN);
        ButtonLook look;
        look.text = w ? std::string_view(w->text) : std::string_view();
        look.font = &font_of(b.font);
        look.pressed = b.pressed;
        look.focused = b.focused;
        look.is_default = button_kind(style) == BS_DEFPUSHBUTTON;
        look.enabled = IsWindowEnabled(hwnd) != 0;
        look.check = static_cast<int>(b.check);
        look.text_left = (style & BS_LEFTTEXT) != 0;
        look.parent_bk = colours.brush_colour;
        // A push button keeps the button colours; the others take what the parent answered.
        look.ink = kind == Kind::Push ? sys_colour(COLOR_BTNTEXT) : colours.text;
        // look keeps a pointer to the local colours.bk, so the paint call has to happen while
        // colours is still in scope.
        if (kind != Kind::Push && colours.opaque)
            look.text_bk = &colours.bk;
        // For Other this background is all that gets drawn.
        if (kind == Kind::Check || kind == Kind::Radio || kind == Kind::Other)
            fill_with(hdc, r, colours.brush);
        switch (kind) {
        case Kind::Push: paint_push_button(p, r, look); break;
        case Kind::Check: paint_check_box(p, r, look, CheckShape::Box); break;
        case Kind::Radio: paint_check_box(p, r, look, CheckShape::Radio); break;
        case Kind::Group: paint_group_box(p, r, look); break;
        case Kind::Other: break;
        }
    });
}

// The early return matters while the mouse is tracked: WM_MOUSEMOVE calls this for each move, and
// only crossing the button's edge should repaint it.
void set_pressed(HWND hwnd, ButtonData& b, bool pressed)
{
    if (b.pressed == pressed)
        return;
    b.pressed = pressed;
    redraw(hwnd);
}

bool inside(HWND hwnd, LPARAM lParam)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The words are read as signed: with the mouse captured, a pointer 5 pixels left of the client
    // area arrives as 0xFFFB and has to become -5, not 65531.
    const POINT pt{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    return PtInRect(&rc, pt) != 0;
}

// The other automatic radio buttons of the group lose their check.
void uncheck_group(HWND hwnd)
{
    const HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // Walks the group as a ring: with B clicked in a group A, B, C it visits C, then A, and stops
    // on coming back to B, which keeps its check.
    HWND c = hwnd;
    for (;;) {
        c = GetNextDlgGroupItem(parent, c, FALSE);
        if (!c || c == hwnd)
            break;
        // Plain BS_RADIOBUTTON items are passed over, since their checks are left to the program.
        if (button_kind(style_of(c)) == BS_AUTORADIOBUTTON)
            SendMessage(c, BM_SETCHECK, 0, 0);
    }
}

LRESULT dialog_code(DWORD bs)
{
    switch (kind_of(bs)) {
    case Kind::Push: return DLGC_BUTTON | (bs == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::Group: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

void on_kill_focus(HWND hwnd, ButtonData& b)
{
    b.focused = false;
    b.space_down = false;
    // A mouse press outlives the loss of focus, as the capture still decides how it ends. A Space
    // press is dropped, and with space_down cleared a later key-up makes no click.
    if (!b.tracking)
        b.pressed = false;
    redraw(hwnd);
}

// A press takes the focus (through the dialog manager in a dialog) and the mouse.
void on_press(HWND hwnd, ButtonData& b)
{
    if (GetFocus() != hwnd) {
        const HWND parent = GetParent(hwnd);
        if (parent && dialog_data(parent))
            dialog_set_focus(parent, hwnd, SelectText::Keep);
        else
            SetFocus(hwnd);
    }
    // The capture keeps moves and the button-up coming here when the pointer is outside, which is
    // how the button pops out and how on_release gets to end the tracking.
    SetCapture(hwnd);
    b.tracking = true;
    set_pressed(hwnd, b, true);
}

// Let go inside, it is a click; outside, nothing.
void on_release(HWND hwnd, ButtonData& b)
{
    if (!b.tracking)
        return;
    b.tracking = false;
    ReleaseCapture();
    // The position of the release is not examined: pressed, kept up to date by WM_MOUSEMOVE, tells
    // whether the pointer is inside.
    if (b.pressed) {
        set_pressed(hwnd, b, false);
        // Comes last because the parent may destroy this window while it handles BN_CLICKED; b
        // must not be used after this call.
        button_click(hwnd);
    }
}

void on_space_up(HWND hwnd, ButtonData& b)
{
    b.space_down = false;
    set_pressed(hwnd, b, false);
    button_click(hwnd);
}

void set_check(HWND hwnd, ButtonData& b, WPARAM wParam)
{
    const DWORD bs = button_kind(style_of(hwnd));
    // Larger values are clamped, not refused: BM_SETCHECK with 5 gives 1 on a BS_CHECKBOX and 2 on
    // a BS_3STATE.
    const UINT limit = (bs == BS_3STATE || bs == BS_AUTO3STATE) ? 2 : 1;
    const UINT v = std::min<UINT>(wParam, limit);
    if (has_check(kind_of(bs)) && v != b.check) {
        b.check = v;
        redraw(hwnd);
    }
}

void set_style(HWND hwnd, WPARAM bs, LPARAM redraw_now)
{
    Window* w = find_window(hwnd);
    if (!w)
        return;
    const DWORD old = w->style;
    w->style = (w->style & ~kButtonKindBits) | button_kind(static_cast<DWORD>(bs));
    if (redraw_now && old != w->style)
        redraw(hwnd);
}

}  // namespace

// Goes by class name, so a BUTTON window with a replaced window procedure still counts.
// BS_OWNERDRAW does not, although kind_of groups it with the push buttons.
bool is_push_button(HWND hwnd)
{
    Window* w = find_window(hwnd);
    if (!w || !w->cls || !base::ascii_equal_nocase(w->cls->name, "BUTTON"))
        return false;
    const DWORD bs = button_kind(w->style);
    return bs == BS_PUSHBUTTON || bs == BS_DEFPUSHBUTTON;
}

void notify_parent(HWND ctl, WORD code)
{
    Window* w = find_window(ctl);
    if (!w || !w->is_child())
        return;
    // The control's handle travels in the low word of lParam and the code in the high word. The
    // message is sent, not posted, so the parent has finished with it when this returns.
    SendMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELPARAM(ctl, code));
}

void button_click(HWND hwnd)
{
    ButtonData* b = data_of(hwnd);
    if (!b)
        return;
    // The automatic kinds change their check before the parent is told, so a BN_CLICKED handler
    // that asks BM_GETCHECK sees the new state. The other kinds only notify.
    switch (button_kind(style_of(hwnd))) {
    case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, b->check ? 0 : 1, 0); break;
    // Cycles 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
    case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (b->check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, 1, 0);
        uncheck_group(hwnd);
        break;
    case BS_GROUPBOX: return;
    }
    notify_parent(hwnd, BN_CLICKED);
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ButtonData* b = data_of(hwnd);
    if (!b)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // Read afresh for each message, so a kind changed by BM_SETSTYLE takes effect from the next
    // one.
    const DWORD bs = button_kind(style_of(hwnd));
    const Kind kind = kind_of(bs);
    switch (msg) {
    case WM_PAINT: paint(hwnd, *b); return 0;
    case WM_ERASEBKGND: return 1;   // WM_PAINT covers every pixel
    case WM_NCHITTEST:
        if (kind == Kind::Group)
            return HTTRANSPARENT;   // the controls inside it take the mouse
        break;
    case WM_GETDLGCODE: return dialog_code(bs);
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETTEXT:
    // The result is dereferenced without a test, so a message may join this list only if
    // common_control_message answers it.
    case WM_ENABLE: return *common_control_message(hwnd, msg, wParam, lParam, b->font, Erase::No);
    case WM_SETFOCUS:
        b->focused = true;
        redraw(hwnd);
        return 0;
    case WM_KILLFOCUS: on_kill_focus(hwnd, *b); return 0;
    case WM_LBUTTONDOWN:
    // A double click's second press arrives as this message; treating it as a press makes two
    // quick clicks count as two.
    case WM_LBUTTONDBLCLK:
        if (kind != Kind::Group)
            on_press(hwnd, *b);
        return 0;
    case WM_MOUSEMOVE:
        if (b->tracking)
            set_pressed(hwnd, *b, inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: on_release(hwnd, *b); return 0;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE || kind == Kind::Group)
            break;
        // Auto-repeat sends this again while Space is held; set_pressed then finds nothing changed
        // and does not repaint.
        b->space_down = true;
        set_pressed(hwnd, *b, true);
        return 0;
    case WM_KEYUP:
        // A key-up whose key-down went to another window, or came before the focus was lost, must
        // not click.
        if (wParam != VK_SPACE || !b->space_down)
            break;
        on_space_up(hwnd, *b);
        return 0;
    case WM_CHAR: return 0;
    case BM_GETCHECK: return has_check(kind) ? b->check : 0;
    case BM_SETCHECK: set_check(hwnd, *b, wParam); return 0;
    case BM_GETSTATE:
        // A checked button that is pushed in and has the focus gives 1 | 4 | 8 = 13.
        return static_cast<LRESULT>(b->check) | (b->pressed ? kStatePushed : 0) | (b->focused ? kStateFocus : 0);
    case BM_SETSTATE: set_pressed(hwnd, *b, wParam != 0); return 0;
    case BM_SETSTYLE: set_style(hwnd, wParam, lParam); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace user
