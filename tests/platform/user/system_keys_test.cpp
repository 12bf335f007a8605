// The system keys: Alt+F4 and the task-switch keys become WM_SYSCOMMAND for the active top-level
// window whichever control has the keyboard, and the default answers to the switch and move
// commands.
#include "dialog_fixture.h"

#include "platform/user/window.h"

using namespace dialog_test;

namespace {

// Drives dialogs, message boxes and plain windows with system keys and WM_SYSCOMMAND, and checks
// which commands, button ids and activation changes come out. Input is queued on an Env first; the
// modal call or the pump that follows then consumes it, so the order of the env calls is the order
// of the keystrokes. The dialog procedure and the hooks record into file-level variables, which
// have to be reset before each case.
enum : int { IdEdit = 101, IdCheck = 102 };
constexpr int kIds[] = {IdEdit, IdCheck, IDOK, IDCANCEL};

std::vector<kernel::DialogTemplate> form()
{
    return {dialog(7, {edit(IdEdit, 4, 4), button("&Merken", IdCheck, 4, 22, BS_AUTOCHECKBOX),
                       button("&OK", IDOK, 100, 4, BS_DEFPUSHBUTTON), button("&Abbruch", IDCANCEL, 100, 22)})};
}

struct Seen {
    std::vector<WPARAM> commands;   // WM_SYSCOMMAND as the dialog procedure got them
    std::vector<LPARAM> command_params;
    std::vector<int> buttons;       // WM_COMMAND ids
    bool controls_alive_at_cancel = false;
    // FALSE lets the default handling of WM_SYSCOMMAND go on, TRUE ends it in the procedure.
    BOOL answer = FALSE;            // what the procedure answers WM_SYSCOMMAND
    std::vector<int> codes;         // message-filter codes
} g;

BOOL CALLBACK form_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_SYSCOMMAND:
        g.commands.push_back(wParam);
        g.command_params.push_back(lParam);
        return g.answer;
    case WM_COMMAND:
        // The 16-bit WM_COMMAND carries the id in wParam and the notification code in the high
        // word of lParam. A Cancel that comes from the keyboard has zero there, which equals
        // BN_CLICKED, so it is recorded like a click.
        if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED)
            return FALSE;   // the field's notifications
        g.buttons.push_back(static_cast<int>(wParam));
        if (wParam == IDCANCEL) {
            // Looked up before EndDialog, to show that the command arrives while all four controls
            // still exist.
            g.controls_alive_at_cancel = std::all_of(std::begin(kIds), std::end(kIds),
                                                     [&](int id) { return IsWindow(GetDlgItem(dlg, id)) != 0; });
            EndDialog(dlg, 40);
        }
        return TRUE;
    }
    return FALSE;
}

DWORD CALLBACK code_hook(int code, WPARAM, LPARAM)
{
    // Returning 0 lets the filtered message carry on to its normal handling.
    g.codes.push_back(code);
    return 0;
}

}  // namespace

TEST(SystemKeys, AltF4ClosesTheDialogWhicheverControlHasTheFocus)
{
    struct Case { int tabs; const char* focus; };
    // The number of Tab presses moves the focus along the controls in template order, starting
    // from the edit field.
    const Case cases[] = { {0, "edit field"}, {1, "check box"}, {2, "default button"}, {3, "push button"} };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        Env env(form());
        g = Seen{};
        for (int i = 0; i < c.tabs; ++i)
            env.key(VK_TAB, '\t', 10);
        env.chord({VK_MENU}, VK_F4, 0, 20);
        EXPECT_EQ(DialogBox(env.instance(), MAKEINTRESOURCE(7), 0, form_proc), 40);
        // g.answer is still FALSE here, so the recorded SC_CLOSE goes on to the default handling,
        // which turns it into the IDCANCEL checked next.
        EXPECT_EQ(g.commands, std::vector<WPARAM>{SC_CLOSE});
        EXPECT_EQ(g.buttons, std::vector<int>{IDCANCEL});   // the dialog manager's Close is Cancel
        EXPECT_TRUE(g.controls_alive_at_cancel);
    }
}

TEST(SystemKeys, AltF4InAMessageBoxIsItsCancel)
{
    struct Case { UINT type; int result; };
    // With MB_OK there is no Cancel button, and closing the box reports IDOK instead.
    const Case cases[] = { {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_RETRYCANCEL, IDCANCEL} };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Env env({});
        env.chord({VK_MENU}, VK_F4, 0, 20);
        EXPECT_EQ(MessageBox(0, "Text", "Titel", c.type), c.result);
        // The box must have destroyed itself and its controls by the time MessageBox returns.
        EXPECT_EQ(user::live_windows(), 0u);
    }
}

namespace {

UINT g_close_state = 0xFFFF;   // the box's Close as its first filtered message found it

DWORD CALLBACK close_state_hook(int, WPARAM, LPARAM)
{
    // 0xFFFF means not asked yet. MessageBox gives its caller no handle while it runs, so the hook
    // finds the box as the active window.
    if (g_close_state == 0xFFFF)
        g_close_state = GetMenuState(GetSystemMenu(GetActiveWindow(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    return 0;
}

}  // namespace

TEST(SystemKeys, AMessageBoxThatCannotBeCancelledGreysItsClose)
{
    // Without a Cancel (or OK alone) Close would have nothing to answer: it is greyed, and
    // Alt+F4 leaves the box to its buttons.
    struct Case { UINT type; WPARAM key; uint8_t ch; UINT close; int result; };
    // In the greyed cases a letter is queued behind Alt+F4. The expected result is that letter's
    // button, so it comes out only if Alt+F4 left the box open. In the other two cases nothing
    // follows, and Alt+F4 itself has to end the box.
    const Case cases[] = {
        {MB_YESNO, 'J', 'j', MF_GRAYED, IDYES},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND, 'I', 'i', MF_GRAYED, IDIGNORE},
        {MB_YESNOCANCEL, 0, 0, 0, IDCANCEL},   // Close is the Cancel
        {MB_OK, 0, 0, 0, IDOK},                // Close is the OK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Env env({});
        // Back to the marker, or the hook would keep the state found in the previous case.
        g_close_state = 0xFFFF;
        SetWindowsHook(WH_MSGFILTER, close_state_hook);
        env.chord({VK_MENU}, VK_F4, 0, 20);
        if (c.key)
            env.key(c.key, c.ch, 40);
        EXPECT_EQ(MessageBox(0, "Text", "Titel", c.type), c.result);
        UnhookWindowsHook(WH_MSGFILTER, close_state_hook);
        EXPECT_EQ(g_close_state, c.close);
        EXPECT_EQ(user::live_windows(), 0u);
    }
}

TEST(SystemKeys, TaskSwitchKeysAskTheActiveWindowAndTypeNothing)
{
    struct Case { std::initializer_list<WPARAM> modifiers; WPARAM vk; uint8_t ch; WPARAM command; LPARAM param; };
    // Shift reverses the direction for both Tab and Escape. The param column is the lParam of the
    // command: SC_KEYMENU carries the space character, the others 0.
    const Case cases[] = {
        { {VK_MENU}, VK_TAB, '\t', SC_NEXTWINDOW, 0 },
        { {VK_MENU, VK_SHIFT}, VK_TAB, '\t', SC_PREVWINDOW, 0 },
        { {VK_MENU}, VK_ESCAPE, 0x1B, SC_NEXTWINDOW, 0 },
        { {VK_MENU, VK_SHIFT}, VK_ESCAPE, 0x1B, SC_PREVWINDOW, 0 },
        { {VK_CONTROL}, VK_ESCAPE, 0x1B, SC_TASKLIST, 0 },   // not an Escape: the dialog stays
        { {VK_MENU}, VK_SPACE, ' ', SC_KEYMENU, ' ' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Env env(form());
        g = Seen{};
        g.answer = TRUE;   // taken care of: no default handling
        env.type("ab", 10);
        env.chord(c.modifiers, c.vk, c.ch, 20);
        // With g.answer TRUE no command closes the dialog, so this Escape is what ends DialogBox.
        env.key(VK_ESCAPE, 0x1B, 30);
        EXPECT_EQ(DialogBox(env.instance(), MAKEINTRESOURCE(7), 0, form_proc), 40);
        EXPECT_EQ(g.commands, std::vector<WPARAM>{c.command});
        EXPECT_EQ(g.command_params, std::vector<LPARAM>{c.param});
        EXPECT_EQ(g.buttons, std::vector<int>{IDCANCEL});    // only the plain Escape cancelled
        EXPECT_TRUE(g.controls_alive_at_cancel);
    }
}

TEST(SystemKeys, SwitchCommandsHandTheActivationOnAmongTheTasksWindows)
{
    Env env({});
    auto make = [&](DWORD extra) {
        return env.plain_window(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | extra, 10, 10, 100, 60);
    };
    // Each new window goes on top and an enabled one becomes active, so creating c, b, a gives the
    // order a, b, c with a active.
    const HWND c = make(WS_DISABLED);
    const HWND b = make(0);
    const HWND a = make(0);
    // The lambda returns by value, so each call takes a fresh copy of the desktop's children,
    // topmost first.
    auto z_order = [] { return user::desktop()->children; };
    ASSERT_EQ(GetActiveWindow(), a);
    ASSERT_EQ(z_order(), (std::vector<HWND>{a, b, c}));

    SendMessage(a, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(z_order(), (std::vector<HWND>{b, c, a}));   // the one left goes to the bottom
    // From b, c, a the next window is c, which is disabled, so a comes up and b goes to the
    // bottom: a, c, b.
    SendMessage(b, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    EXPECT_EQ(GetActiveWindow(), a);                      // the disabled one is passed over
    EXPECT_EQ(z_order(), (std::vector<HWND>{a, c, b}));
    SendMessage(a, WM_SYSCOMMAND, SC_PREVWINDOW, 0);
    EXPECT_EQ(GetActiveWindow(), b);                      // the bottom one comes back
    EXPECT_EQ(z_order(), (std::vector<HWND>{b, a, c}));

    DestroyWindow(a);
    DestroyWindow(c);
    SendMessage(b, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);      // alone: nothing to switch to
    EXPECT_EQ(GetActiveWindow(), b);
    SendMessage(b, WM_SYSCOMMAND, SC_TASKLIST, 0);        // no task list: nothing happens
    EXPECT_TRUE(IsWindow(b));
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST(SystemKeys, MoveFollowsTheArrowsUntilEnterOrAClickAndEscapePutsItBack)
{
    struct Case { std::vector<WPARAM> keys; bool click; int dx, dy; const char* why; };
    // Two Rights and one Down give 2*8=16 and 8. In the third case dy -1 is a marker, not a
    // distance: six Ups ask for 48 pixels, but the window stops with its top at 0, so the expected
    // shift is -before.top.
    const Case cases[] = {
        { {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, false, 16, 8, "eight pixels a press, kept" },
        { {VK_LEFT, VK_UP, VK_ESCAPE}, false, 0, 0, "Escape: back where it stood" },
        { {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}, false, 0, -1, "the caption stays on the screen" },
        { {VK_LEFT, 'X'}, true, -8, 0, "other keys do nothing, a click keeps" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Env env(form());
        g = Seen{};
        const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(7), 0, form_proc);
        env.pump(dlg);
        RECT before;
        GetWindowRect(dlg, &before);
        for (WPARAM vk : c.keys)
            env.key(vk, vk == 'X' ? 'x' : 0, 10);
        if (c.click)
            env.click(300, 300, 10);
        env.key(VK_ESCAPE, 0x1B, 10);   // after the move: the dialog's Cancel
        SetWindowsHook(WH_MSGFILTER, code_hook);
        // The move runs its own loop inside this call, so its keys and the click must be queued
        // beforehand. It returns when the move is over.
        SendMessage(dlg, WM_SYSCOMMAND, SC_MOVE, 0);
        UnhookWindowsHook(WH_MSGFILTER, code_hook);
        RECT after;
        GetWindowRect(dlg, &after);
        EXPECT_EQ(after.left - before.left, c.dx);
        EXPECT_EQ(after.top - before.top, c.dy == -1 ? -before.top : c.dy);
        // A move must leave the width alone.
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_NE(std::find(g.codes.begin(), g.codes.end(), MSGF_MOVE), g.codes.end());
        // The question mark makes sure that an empty result was written by GetDlgItemText and is
        // not just the buffer's starting state.
        char text[8] = "?";
        GetDlgItemText(dlg, IdEdit, text, sizeof text);
        EXPECT_STREQ(text, "");   // no key of the move reached the field
        env.pump(dlg);
        // Exactly one Cancel: where the move itself ends by Escape, that key is used up by the
        // move and the second one reaches the dialog.
        EXPECT_EQ(g.buttons, std::vector<int>{IDCANCEL});
    }
}
