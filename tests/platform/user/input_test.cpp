// Input, focus and activation: mouse and key messages, cursor, capture, closing.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

using Kind = display::InputEvent::Kind;

// Drives the window system through API calls and through mouse and key events queued on the
// display, then compares the recorded messages and the active, focus, capture and cursor state
// with what is expected. Each test makes its own UserEnv before it touches a window, and clears
// the recorder so that the messages of the set-up do not count. Clearing keeps the handler, which
// either answers a message itself or returns nullopt to leave it to the window's usual handling.
display::InputEvent mouse(Kind kind, int x, int y, uint32_t t, display::Button b = display::Button::Left)
{
    display::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = b;
    e.time_ms = t;
    return e;
}

// ch is the character the key types, given by the caller and not worked out from vk: 0xDC with
// 0xE4 arrives as WM_CHAR 0xE4. Left at 0, the event types nothing.
display::InputEvent key(Kind kind, uint16_t vk, uint32_t t, uint8_t ch = 0)
{
    display::InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    e.time_ms = t;
    return e;
}

// Runs the loop until the display has nothing more and no timer is left: the run ends.
void run_out()
{
    MSG msg;
    // GetMessage moves on to later events by itself, so they may be queued with times still ahead.
    // The run is over afterwards, so a test calls this once, as its last source of messages.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

TEST(Activation, AFalseWmNcActivateKeepsTheActivation)
{
    UserEnv env(With::RecordingClasses);
    HWND a = make_popup(0, 0, 20, 20);
    ASSERT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    bool refuse = true;
    recorder().handler = [&](HWND hwnd, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // Only the deactivation of a is refused. refuse is captured by reference, so the test can
        // lift the refusal later without a new handler.
        if (hwnd == a && msg == WM_NCACTIVATE && wp == 0 && refuse)
            return 0;
        return std::nullopt;
    };
    recorder().clear();
    // A new visible popup normally takes the activation, as a did above. Here a is asked first and
    // refuses, so b is never told of any activation.
    HWND b = make_popup(30, 0, 20, 20);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_TRUE(recorder().messages(a, {WM_ACTIVATE}).empty());
    EXPECT_TRUE(recorder().messages(b, {WM_ACTIVATE, WM_NCACTIVATE}).empty());

    refuse = false;
    recorder().clear();
    EXPECT_EQ(SetActiveWindow(b), a);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    // The first WM_NCACTIVATE and WM_ACTIVATE go to a as it loses the activation, the second pair
    // to b; the focus moves only after both. Window 0 asks for the messages of all windows.
    EXPECT_EQ(recorder().messages(0, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}));
    // Index 1 is a's WM_ACTIVATE, right after its WM_NCACTIVATE. This reads the unfiltered record,
    // so another message recorded earlier would shift it.
    const Seen& inactive = recorder().seen[1];
    EXPECT_EQ(inactive.wParam, WA_INACTIVE);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(inactive.lParam)), b);   // the other window in lParam
}

TEST(Activation, DestroyingTheActiveWindowActivatesAnEnabledOne)
{
    UserEnv env(With::RecordingClasses);
    HWND owner = make_popup(0, 0, 20, 20);
    HWND other = make_popup(0, 20, 20, 20);
    HWND dialog = CreateWindow("Rec", "", WS_POPUP | WS_VISIBLE, 5, 5, 10, 10, owner, 0, 1, nullptr);
    EnableWindow(other, FALSE);
    ASSERT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);   // its owner, the disabled one passed over
    EnableWindow(owner, FALSE);
    DestroyWindow(owner);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
}

TEST(Focus, SetFocusRefusesDisabledWindowsAndDisablingMovesItAway)
{
    UserEnv env(With::RecordingClasses);
    HWND top = make_popup(0, 0, 40, 40);
    HWND edit = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1, 1, nullptr);
    HWND other = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 0, 10, 10, top, 2, 1, nullptr);
    EXPECT_EQ(SetFocus(edit), top);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SetFocus(other), 0);
    EXPECT_EQ(GetFocus(), edit);
    recorder().clear();
    EXPECT_FALSE(EnableWindow(edit, FALSE));   // it was enabled
    // The focus goes to no window at all, not up to the parent, and edit loses it before it hears
    // WM_ENABLE.
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(recorder().messages(edit, {WM_KILLFOCUS, WM_ENABLE}), (std::vector<UINT>{WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_TRUE(EnableWindow(edit, TRUE));
}

TEST(Close, SysCommandCloseDestroysThroughWmClose)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    recorder().clear();
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(recorder().messages(0, {WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));

    // Alt+F4 asks the same way.
    HWND v = make_popup(0, 0, 10, 10);
    // Alt gets no KeyUp, so it is still down when F4 arrives at 20. Both keys therefore come as
    // WM_SYSKEYDOWN, and the second one brings the WM_SYSCOMMAND.
    env.display().queue_input(key(Kind::KeyDown, VK_MENU, 10));
    env.display().queue_input(key(Kind::KeyDown, VK_F4, 20));
    recorder().clear();
    run_out();
    EXPECT_FALSE(IsWindow(v));
    EXPECT_EQ(recorder().messages(0, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}));
}

TEST(Cursor, SetCursorPosClampsAndMovesTheMouse)
{
    UserEnv env(With::RecordingClasses);   // 64 x 48
    HWND w = make_popup(0, 0, 64, 48);
    pump();
    struct Case {
        int x, y;
        int16_t ex, ey;
        bool message;
    };
    // The cases run in order, each from where the one before left the cursor: the second is no
    // motion only because the first ended at 10, 12. The last position on the screen is 63, 47, so
    // 100, -5 becomes 63, 0.
    const Case cases[] = {
        {10, 12, 10, 12, true},
        {10, 12, 10, 12, false},    // no motion, no message
        {100, -5, 63, 0, true},     // clamped to the screen
        {-1, 47, 0, 47, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        recorder().clear();
        SetCursorPos(c.x, c.y);
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.ex);   // seen at once, before any message
        EXPECT_EQ(p.y, c.ey);
        EXPECT_EQ(env.display().cursor_position(), (surface::Point{c.ex, c.ey}));
        pump();
        const std::vector<UINT> moves = recorder().messages(w, {WM_MOUSEMOVE});
        EXPECT_EQ(moves.size(), c.message ? 1u : 0u);
        if (c.message && !moves.empty()) {
            const Seen& m = recorder().seen.back();
            EXPECT_EQ(static_cast<int16_t>(LOWORD(static_cast<DWORD>(m.lParam))), c.ex);
            EXPECT_EQ(static_cast<int16_t>(HIWORD(static_cast<DWORD>(m.lParam))), c.ey);
        }
    }
}

TEST(Cursor, ShowCursorCountsAndSetCursorNullHides)
{
    UserEnv env;
    EXPECT_TRUE(env.display().cursor_visible());
    // The count starts at 0 and the cursor shows while it is not negative, so two hides need two
    // shows: -1, -2, -1, 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(env.display().cursor_visible());
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(env.display().cursor_visible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(env.display().cursor_visible());
    SetCursor(0);
    EXPECT_FALSE(env.display().cursor_visible());
}

TEST(Mouse, ClicksActivateAndDoubleClicksNeedTheClassStyle)
{
    UserEnv env(With::RecordingClasses);
    HWND plain = CreateWindow("Rec", "", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, 0, 0, 1, nullptr);
    HWND dbl = CreateWindow("RecDbl", "", WS_POPUP | WS_VISIBLE, 32, 0, 30, 30, 0, 0, 1, nullptr);
    ASSERT_EQ(GetActiveWindow(), dbl);
    auto& d = env.display();
    // The presses are 100 ms apart on the same spot, near enough for a double click. plain still
    // gets two WM_LBUTTONDOWN, because its class does not ask for double clicks.
    for (uint32_t t : {100u, 200u}) {   // two quick clicks on each window
        d.queue_input(mouse(Kind::ButtonDown, 10, 10, t));
        d.queue_input(mouse(Kind::ButtonUp, 10, 10, t + 10));
    }
    for (uint32_t t : {300u, 400u}) {
        d.queue_input(mouse(Kind::ButtonDown, 40, 10, t));
        d.queue_input(mouse(Kind::ButtonUp, 40, 10, t + 10));
    }
    // Too far apart in time for a double click.
    d.queue_input(mouse(Kind::ButtonDown, 40, 10, 1000));
    recorder().clear();
    run_out();
    const std::vector<UINT> buttons = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEACTIVATE};
    // dbl was active at the start, so the first press on plain has to activate it and the second
    // finds it active already.
    EXPECT_EQ(recorder().messages(plain, buttons),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_EQ(recorder().messages(dbl, buttons),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
    for (const Seen& s : recorder().seen)
        if (s.hwnd == dbl && s.msg == WM_LBUTTONDOWN) {
            EXPECT_EQ(s.wParam & MK_LBUTTON, MK_LBUTTON);
            EXPECT_EQ(LOWORD(static_cast<DWORD>(s.lParam)), 40 - 32);   // client coordinates
        }
}

TEST(Mouse, CaptureTakesEveryMouseMessageAndDisabledWindowsNone)
{
    UserEnv env(With::RecordingClasses);
    HWND a = make_popup(0, 0, 20, 20);
    HWND b = make_popup(30, 0, 20, 20);
    pump();
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    // The point 40, 5 lies inside b, yet a hears of it, with x = 40 in its own client coordinates
    // although it is only 20 wide.
    env.display().queue_input(mouse(Kind::MouseMove, 40, 5, 10));
    recorder().clear();
    env.clock().advance_to(10);
    pump();
    ASSERT_EQ(recorder().messages(a, {WM_MOUSEMOVE}).size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(static_cast<DWORD>(recorder().seen.back().lParam))), 40);
    EXPECT_TRUE(recorder().messages(b).empty());
    ReleaseCapture();
    EnableWindow(b, FALSE);
    env.display().queue_input(mouse(Kind::ButtonDown, 41, 5, 20));
    recorder().clear();
    run_out();
    // A disabled window is still asked for the cursor shape, but the press itself does not reach
    // it.
    EXPECT_EQ(recorder().messages(b), (std::vector<UINT>{WM_SETCURSOR}));
}

TEST(Keyboard, KeysGoToTheFocusAndTranslateToCharacters)
{
    UserEnv env(With::RecordingClasses);
    HWND top = make_popup(0, 0, 40, 40);
    HWND edit = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1, 1, nullptr);
    SetFocus(edit);
    auto& d = env.display();
    d.queue_input(key(Kind::KeyDown, VK_SHIFT, 10));
    d.queue_input(key(Kind::KeyDown, 'A', 20, 'A'));
    d.queue_input(key(Kind::KeyUp, 'A', 30));
    d.queue_input(key(Kind::KeyUp, VK_SHIFT, 40));
    d.queue_input(key(Kind::KeyDown, 0xDC, 50, 0xE4));   // a key that types a Windows-1252 letter
    d.queue_input(key(Kind::KeyDown, VK_MENU, 60));
    d.queue_input(key(Kind::KeyDown, 'X', 70, 'x'));
    recorder().clear();
    bool shift_seen_down = false;
    recorder().handler = [&](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // All events are queued before the loop starts, Shift's release too, so GetKeyState has to
        // follow the messages taken so far: at the 'A' press Shift is down, which its sign bit
        // shows as a negative value.
        if (msg == WM_KEYDOWN && wp == 'A')
            shift_seen_down = GetKeyState(VK_SHIFT) < 0;
        return std::nullopt;
    };
    run_out();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Seen& s : recorder().seen)
        if (s.hwnd == edit && s.msg >= WM_KEYFIRST && s.msg <= WM_KEYLAST)
            got.emplace_back(s.msg, s.wParam);
    // WM_CHAR comes between the press and the release of 'A', although the release was queued long
    // before TranslateMessage posted the character.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'},  {WM_CHAR, 'A'},         {WM_KEYUP, 'A'},
        {WM_KEYUP, VK_SHIFT},   {WM_KEYDOWN, 0xDC}, {WM_CHAR, 0xE4},        {WM_SYSKEYDOWN, VK_MENU},
        {WM_SYSKEYDOWN, 'X'},   {WM_SYSCHAR, 'x'},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(shift_seen_down);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

}  // namespace
