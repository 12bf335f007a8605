// Keyboard navigation in a dialog: Tab order, arrows in a group, Enter and the default button,
// Esc, mnemonics; and the focus moves that select an edit field's text.
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

std::vector<int> g_commands;

BOOL CALLBACK recording_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED)
        g_commands.push_back(static_cast<int>(wParam));
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Label, three edit fields (the second disabled, the third hidden by the test), a check box,
// and two buttons starting a group; OK is the default.
std::vector<kernel::DialogTemplate> form()
{
    return {dialog(1, {
        label("&Name:", 4, 4, 40),
        edit(101, 50, 2),
        label("&Alter:", 4, 18, 40),
        edit(102, 50, 16),
        edit(103, 50, 30),
        button("&Kennwortschutz", 108, 4, 50, BS_AUTOCHECKBOX),
        button("&OK", IDOK, 130, 4, BS_DEFPUSHBUTTON, WS_GROUP),
        button("&Abbruch", IDCANCEL, 130, 22),
        button("&Info", 111, 130, 40),
    })};
}

struct Form {
    Env env{form()};
    HWND dlg = 0;
    Form()
    {
        g_commands.clear();
        dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, recording_proc);
        EXPECT_NE(dlg, 0);
        env.pump(dlg);
    }
    HWND item(int id) const { return GetDlgItem(dlg, id); }
};

}  // namespace

TEST(DialogNav, TabVisitsEnabledVisibleTabStopsInTemplateOrderAndSelectsEditText)
{
    Form f;
    EnableWindow(f.item(102), FALSE);
    SetDlgItemText(f.dlg, 103, "hidden");
    ShowWindow(f.item(103), SW_HIDE);
    SetDlgItemText(f.dlg, 101, "Korvane");
    EXPECT_EQ(GetFocus(), f.item(101));   // WM_INITDIALOG said TRUE: the first tab stop

    const int forward[] = {108, IDOK, IDCANCEL, 111, 101};
    for (int id : forward) {
        f.env.key(VK_TAB);
        f.env.pump(f.dlg);
        EXPECT_EQ(GetFocus(), f.item(id)) << id;
    }
    // Back at the edit field, its whole text is selected, so typing replaces it.
    EXPECT_EQ(SendMessage(f.item(101), EM_GETSEL, 0, 0), MAKELONG(0, 7));
    f.env.type("x");
    f.env.pump(f.dlg);
    char text[16];
    GetDlgItemText(f.dlg, 101, text, sizeof text);
    EXPECT_STREQ(text, "x");

    f.env.key_with(VK_SHIFT, VK_TAB);
    f.env.pump(f.dlg);
    EXPECT_EQ(GetFocus(), f.item(111));
    EXPECT_TRUE(g_commands.empty());
}

TEST(DialogNav, ArrowsMoveWithinTheGroupOnly)
{
    Form f;
    SetFocus(f.item(IDOK));
    const struct Step { WPARAM key; int id; } steps[] = {
        {VK_DOWN, IDCANCEL}, {VK_DOWN, 111}, {VK_DOWN, IDOK}, {VK_UP, 111}, {VK_LEFT, IDCANCEL},
    };
    for (const Step& s : steps) {
        f.env.key(s.key);
        f.env.pump(f.dlg);
        EXPECT_EQ(GetFocus(), f.item(s.id)) << s.id;
    }
}

TEST(DialogNav, EnterPressesTheDefaultButtonAndEscCancels)
{
    Form f;
    struct Case { UINT def_id; bool disable; std::vector<int> expected; };
    const Case cases[] = {
        {0, false, {IDOK}},             // the template's default push button
        {IDCANCEL, false, {IDCANCEL}},  // Cancel made the default
        {IDCANCEL, true, {}},           // a disabled default: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def_id);
        g_commands.clear();
        if (c.def_id)
            SendMessage(f.dlg, DM_SETDEFID, c.def_id, 0);
        EnableWindow(f.item(IDCANCEL), c.disable ? FALSE : TRUE);
        SetFocus(f.item(101));
        f.env.key(VK_RETURN, '\r');
        f.env.pump(f.dlg);
        EXPECT_EQ(g_commands, c.expected);
    }
    EXPECT_EQ(SendMessage(f.dlg, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));

    EnableWindow(f.item(IDCANCEL), TRUE);
    g_commands.clear();
    f.env.key(VK_ESCAPE, 0x1B);
    f.env.pump(f.dlg);
    EXPECT_EQ(g_commands, std::vector<int>{IDCANCEL});

    // Enter on a push button that has the focus presses that button.
    g_commands.clear();
    SendMessage(f.dlg, WM_NEXTDLGCTL, f.item(111), 1);
    f.env.key(VK_RETURN, '\r');
    f.env.pump(f.dlg);
    EXPECT_EQ(g_commands, std::vector<int>{111});
}

TEST(DialogNav, MnemonicsWithAltAnywhereAndPlainLettersOutsideEditFields)
{
    Form f;
    // In an edit field a plain letter is text.
    SetFocus(f.item(101));
    f.env.type("a");
    f.env.pump(f.dlg);
    EXPECT_EQ(GetFocus(), f.item(101));
    EXPECT_EQ(GetWindowTextLength(f.item(101)), 1);

    // Alt+letter of a label: the focus goes to the tab stop after it.
    f.env.key_with(VK_MENU, 'A', 'a');
    f.env.pump(f.dlg);
    EXPECT_EQ(GetFocus(), f.item(102));

    // Outside an edit field the plain letter works; a check box takes focus and toggles.
    SetFocus(f.item(IDOK));
    f.env.type("k");
    f.env.pump(f.dlg);
    EXPECT_EQ(GetFocus(), f.item(108));
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 108), 1u);
    EXPECT_EQ(g_commands, std::vector<int>{108});

    // A push button's mnemonic clicks it.
    g_commands.clear();
    f.env.key_with(VK_MENU, 'I', 'i');
    f.env.pump(f.dlg);
    EXPECT_EQ(g_commands, std::vector<int>{111});
}

TEST(DialogNav, AMnemonicSearchStartsAfterTheFocusAndGoesRound)
{
    // Two check boxes share K: the letter takes the next one after the focus, not the focus.
    struct Case { int focus; int chosen; const char* why; };
    const Case cases[] = {
        {201, 202, "from the first, the second"},
        {202, 201, "from the second, round to the first"},
        {IDOK, 201, "from a control after both, round to the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g_commands.clear();
        Env env{{dialog(1, {
            button("&Kopie", 201, 4, 4, BS_AUTOCHECKBOX),
            button("&Kette", 202, 4, 22, BS_AUTOCHECKBOX),
            button("&OK", IDOK, 130, 4, BS_DEFPUSHBUTTON, WS_GROUP),
        })}};
        const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, recording_proc);
        ASSERT_NE(dlg, 0);
        env.pump(dlg);
        SetFocus(GetDlgItem(dlg, c.focus));
        env.type("k");
        env.pump(dlg);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, c.chosen));
        EXPECT_EQ(g_commands, std::vector<int>{c.chosen});
        DestroyWindow(dlg);
    }
}

TEST(DialogNav, SpaceAndClicksOnButtons)
{
    Form f;
    SetFocus(f.item(108));
    f.env.key(VK_SPACE, ' ');
    f.env.pump(f.dlg);
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 108), 1u);
    f.env.key(VK_SPACE, ' ');
    f.env.pump(f.dlg);
    EXPECT_EQ(IsDlgButtonChecked(f.dlg, 108), 0u);

    RECT r;
    GetWindowRect(f.item(111), &r);
    f.env.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    f.env.pump(f.dlg);
    EXPECT_EQ(g_commands, (std::vector<int>{108, 108, 111}));
    EXPECT_EQ(GetFocus(), f.item(111));
}
