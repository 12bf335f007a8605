// Modal dialogs and message boxes: the nested loop, the owner, the message filter, the
// system menu's Close, and what MessageBox shows and returns.
#include "dialog_fixture.h"

#include "platform/user/window.h"

using namespace dialog_test;

namespace {

// Hooks and dialog procedures get no pointer to a test's own data, so they share this one object.
// A test assigns a fresh Seen before it hooks filter_hook; the callbacks fill it while DialogBox
// or MessageBox blocks, and the test reads it once the call returns.
struct Seen {
    std::vector<int> codes;
    std::vector<UINT> messages;
    bool drop_x = false;
    // -1 is neither TRUE nor FALSE, so a value that was not recorded fails a comparison with
    // either.
    BOOL owner_enabled_inside = -1;
    HWND owner = 0;
    int ticks = 0;
    gdi::Surface screen_at_enter;
    std::string caption_at_enter;
} g;

DWORD CALLBACK filter_hook(int code, WPARAM, LPARAM lParam)
{
    const MSG* m = FarPtr<const MSG>(lParam);
    g.codes.push_back(code);
    g.messages.push_back(m->message);
    // A width of 0 means no picture has been taken yet, so the first Return is the one kept. The
    // hook runs before the key is handled, while the box is still on the screen.
    if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN && g.screen_at_enter.width() == 0) {
        g.screen_at_enter = display::current()->screen();
        char text[32] = "";
        // The key may be addressed to a button, whose parent carries the caption; a window without
        // a parent is asked for its own.
        GetWindowText(GetParent(m->hwnd) ? GetParent(m->hwnd) : m->hwnd, text, sizeof text);
        g.caption_at_enter = text;
    }
    // A nonzero answer makes the dialog loop swallow the message. The key-down of the x still
    // passes; its WM_CHAR is what would have put text in the field.
    return (g.drop_x && m->message == WM_CHAR && m->wParam == 'x') ? 1 : 0;
}

BOOL CALLBACK ending_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // Read before EndDialog, while the dialog still holds its owner disabled.
        g.owner_enabled_inside = g.owner ? IsWindowEnabled(g.owner) : -1;
        // The offset shows that the result came from EndDialog and is not a bare button id: IDOK
        // gives 41, IDCANCEL 42.
        EndDialog(dlg, static_cast<int>(wParam) + 40);
        return TRUE;
    }
    return FALSE;
}

char g_field[16];

BOOL CALLBACK capturing_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The text is copied out before ending_proc ends the dialog, because the field no longer
    // exists when DialogBox returns.
    if (msg == WM_COMMAND && wParam == IDOK)
        GetDlgItemText(dlg, 101, g_field, sizeof g_field);
    return ending_proc(dlg, msg, wParam, lParam);
}

std::vector<int> g_commands;

BOOL CALLBACK command_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The notification code is in the high word of lParam. BN_CLICKED is 0, so a command sent with
    // a zero lParam, as from Esc or Close, is recorded too.
    if (msg == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED)
        g_commands.push_back(static_cast<int>(wParam));
    return msg == WM_INITDIALOG;
}

void CALLBACK tick(HWND, UINT, UINT, DWORD) { ++g.ticks; }

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

HWND make_owner(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    return CreateWindow("Owner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, instance, nullptr);
}

std::vector<kernel::DialogTemplate> one_field()
{
    // The edit field comes first, so it is the first tab stop and receives the typed text without
    // a focus change.
    return {dialog(7, {edit(101, 4, 4), button("&OK", IDOK, 100, 4, BS_DEFPUSHBUTTON), button("&Abbruch", IDCANCEL, 100, 22)})};
}

}  // namespace

TEST(DialogModal, MissingTemplateOrOwnerGivesMinusOne)
{
    Env env(one_field());
    EXPECT_EQ(DialogBox(env.instance(), MAKEINTRESOURCE(8), 0, ending_proc), -1);
    EXPECT_EQ(DialogBox(env.instance(), "NOSUCH", 0, ending_proc), -1);
    EXPECT_EQ(DialogBox(env.instance(), MAKEINTRESOURCE(7), 0x1FFF, ending_proc), -1);
    EXPECT_EQ(user::live_windows(), 0u);
}

TEST(DialogModal, OwnerIsDisabledWhileItRunsAndEveryMessagePassesTheFilter)
{
    Env env(one_field());
    g = Seen{};
    g.owner = make_owner(env.instance());
    SetWindowsHook(WH_MSGFILTER, filter_hook);
    SetTimer(g.owner, 5, 100, tick);
    g.drop_x = true;
    // All input is queued ahead because DialogBox blocks. Counted from now, the keys go down at
    // 50, 52 and 54 ms, each up 1 ms later, and Return goes down at 1000 ms. That leaves room for
    // about ten ticks of the 100 ms timer.
    env.type("axb", 50);
    env.key(VK_RETURN, '\r', 1000);

    EXPECT_EQ(DialogBox(env.instance(), MAKEINTRESOURCE(7), g.owner, capturing_proc), IDOK + 40);
    const char* text = g_field;

    EXPECT_EQ(g.owner_enabled_inside, FALSE);
    EXPECT_TRUE(IsWindowEnabled(g.owner));
    EXPECT_STREQ(text, "ab");                         // the filter dropped the 'x'
    EXPECT_GE(g.ticks, 8);                            // the owner's timer ran behind the dialog
    ASSERT_FALSE(g.codes.empty());
    EXPECT_EQ(std::count(g.codes.begin(), g.codes.end(), MSGF_DIALOGBOX), static_cast<long>(g.codes.size()));
    EXPECT_NE(std::find(g.messages.begin(), g.messages.end(), WM_TIMER), g.messages.end());
    EXPECT_NE(std::find(g.messages.begin(), g.messages.end(), WM_KEYDOWN), g.messages.end());
    UnhookWindowsHook(WH_MSGFILTER, filter_hook);
}

TEST(DialogModal, GreyedCloseShutsTheSystemCommandUntilTheMenuIsReverted)
{
    Env env(one_field());
    g_commands.clear();
    std::vector<int>& commands = g_commands;
    const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(7), 0, command_proc);
    env.pump(dlg);
    const HMENU menu = GetSystemMenu(dlg, FALSE);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetSystemMenu(dlg, FALSE), menu);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0u);
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), 0);
    // The call returns the previous state: 0 for enabled the first time, then MF_GRAYED |
    // MF_DISABLED, 1 + 2 = 3.
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), 3);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), UINT(MF_GRAYED | MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND), -1);   // a dialog's menu has no Maximize
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), 0u);             // Move

    // Close is tried both as a direct system command and through Alt+F4; while it is greyed
    // neither may produce IDCANCEL.
    SendMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    env.key_with(VK_MENU, VK_F4);
    env.pump(dlg);
    EXPECT_TRUE(commands.empty());

    // Reverting returns 0 instead of a handle and discards the altered copy, so Close works again
    // below.
    EXPECT_EQ(GetSystemMenu(dlg, TRUE), 0);
    EXPECT_FALSE(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND) >= 0);   // the old copy is gone
    SendMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    env.pump(dlg);
    EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
}

TEST(DialogModal, MessageBoxShowsItsTextAndReturnsTheButton)
{
    Env env({});
    g = Seen{};
    SetWindowsHook(WH_MSGFILTER, filter_hook);
    env.key(VK_RETURN, '\r', 10);
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the f and e of "fen" are hex digits.
    EXPECT_EQ(MessageBox(0, "Das alte Kennwort stimmt nicht.\n\nPr\xFC" "fen Sie die Eingabe.", "\xC4ndere Kennwort...",
                         MB_OKCANCEL | MB_ICONHAND),
              IDOK);
    UnhookWindowsHook(WH_MSGFILTER, filter_hook);
    EXPECT_EQ(g.caption_at_enter, "\xC4ndere Kennwort...");
    EXPECT_EQ(std::count(g.codes.begin(), g.codes.end(), MSGF_DIALOGBOX), static_cast<long>(g.codes.size()));
    // The picture: a white box in the middle with the red stop icon and black text in it.
    const gdi::Surface& s = g.screen_at_enter;
    // Stops here if the hook took no picture, since the pixel reads below need the full screen
    // size.
    ASSERT_EQ(s.width(), 640);
    int red = 0, black = 0, white = 0;
    // The area scanned is 440 x 240 pixels around the screen's centre at 320, 240.
    for (int y = 120; y < 360; ++y)
        for (int x = 100; x < 540; ++x) {
            red += s.pixel(x, y) == 0xFF0000;
            black += s.pixel(x, y) == 0x000000;
            white += s.pixel(x, y) == 0xFFFFFF;
        }
    EXPECT_GT(red, 300);
    EXPECT_GT(black, 300);
    EXPECT_GT(white, 10000);
    // 0x008080 is the colour Env gives the desktop, so finding it here would mean that nothing
    // covers the centre.
    EXPECT_EQ(s.pixel(320, 240) == 0x008080, false);   // the box stands over the centre

    struct Case { UINT type; WPARAM key; uint8_t ch; int expected; };
    const Case cases[] = {
        {MB_OKCANCEL, VK_ESCAPE, 0x1B, IDCANCEL},
        {MB_OK, VK_ESCAPE, 0x1B, IDOK},                  // Esc in a box with OK alone
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, '\r', IDNO},
        {MB_YESNO, 'J', 'j', IDYES},                     // the button's mnemonic
    };
    // The cases share one Env, and each key is queued before its box opens. No filter is hooked
    // now, and the empty text and null caption must still give a box that answers keys.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        env.key(c.key, c.ch, 10);
        EXPECT_EQ(MessageBox(0, "", nullptr, c.type), c.expected);
    }
    EXPECT_EQ(user::live_windows(), 0u);
}

TEST(DialogModal, WinHelpHasNoViewer)
{
    Env env({});
    EXPECT_FALSE(WinHelp(0, "", HELP_CONTEXT, 9000));
    EXPECT_FALSE(WinHelp(0, "", HELP_INDEX, 0));
    // Quitting succeeds without a viewer, as there is nothing to close.
    EXPECT_TRUE(WinHelp(0, "", HELP_QUIT, 0));
}

namespace {

BOOL CALLBACK vanishing_proc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    // Gone in the middle of the loop's GetMessage, which then reports the end of the run.
    if (msg == WM_NCPAINT) {
        // The window goes without EndDialog, so the loop has no result to return and must notice
        // by itself that its dialog is gone.
        DestroyWindow(dlg);
        user::end_run_requested("the test ends it", 0);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

}  // namespace

TEST(DialogModal, ADialogDestroyedInsideGetMessageEndsTheLoopAsCancelled)
{
    Env env(one_field());
    // 0 is the cancelled result, distinct from the -1 of a dialog that could not be created.
    EXPECT_EQ(DialogBox(env.instance(), MAKEINTRESOURCE(7), 0, vanishing_proc), 0);
    EXPECT_TRUE(user::run_ended());
    EXPECT_EQ(user::live_windows(), 0u);
}
