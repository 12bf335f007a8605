// The single-line edit control: keys, selection, limits, width, password masking, and the
// numbers GetDlgItemInt reads from it.
#include "dialog_fixture.h"

#include <fstream>

#include "platform/kernel/api_call.h"
#include "platform/user/window.h"
#include "tests/support/scratch_dir.h"

using namespace dialog_test;

namespace {

// Codes sent by field 101 alone, oldest first. A dialog procedure has no place for a test's own
// pointer, so they are kept in a global that each Fields empties for its test.
std::vector<WORD> g_notes;

BOOL CALLBACK note_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For WM_COMMAND wParam is the control's id, and the high word of lParam its notification
    // code.
    if (msg == WM_COMMAND && wParam == 101)
        g_notes.push_back(HIWORD(static_cast<DWORD>(lParam)));
    // TRUE leaves the first focus to the dialog, which gives it to 101; tests that type without
    // calling SetFocus depend on this.
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

struct Fields {
    Env env{{dialog(1, {
        edit(101, 4, 4, 80, ES_AUTOHSCROLL),
        edit(102, 4, 20, 16),                    // too narrow for many characters, no scrolling
        edit(103, 4, 36, 80, ES_PASSWORD),
        edit(104, 4, 52, 80, ES_AUTOHSCROLL),
    })}};
    HWND dlg = 0;
    Fields()
    {
        // Must come before CreateDialog, or the EN_SETFOCUS that the dialog's start brings could
        // be lost or follow older codes.
        g_notes.clear();
        dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, note_proc);
        env.pump(dlg);
    }
    std::string text(int id) const
    {
        // Filled beforehand, so a call that writes nothing shows up as "garbage" and not as an
        // empty field.
        char buf[64] = "garbage";
        GetDlgItemText(dlg, id, buf, sizeof buf);
        return buf;
    }
    // The start of the selection is in the low word, its end in the high word.
    DWORD sel(int id) const { return static_cast<DWORD>(SendDlgItemMessage(dlg, id, EM_GETSEL, 0, 0)); }
};

}  // namespace

TEST(ControlEdit, TypingAndEditingKeys)
{
    Fields f;
    // Kreise loses its K at the front and its e at the end, leaving reis; one step left puts the X
    // before the s.
    f.env.type("Kreise");
    f.env.key(VK_HOME);
    f.env.key(VK_DELETE);
    f.env.key(VK_END);
    f.env.key(VK_BACK, '\b');
    f.env.key(VK_LEFT);
    f.env.type("X");
    f.env.pump(f.dlg);
    EXPECT_EQ(f.text(101), "reiXs");

    // Shift selection replaced by what is typed next.
    f.env.key(VK_HOME);
    f.env.key_with(VK_SHIFT, VK_RIGHT);
    f.env.key_with(VK_SHIFT, VK_RIGHT);
    f.env.pump(f.dlg);
    EXPECT_EQ(f.sel(101), static_cast<DWORD>(MAKELONG(0, 2)));
    // The a replaces the selected "re", giving aiXs; the b then goes in after it.
    f.env.type("ab");
    f.env.pump(f.dlg);
    EXPECT_EQ(f.text(101), "abiXs");

    // Each change told the parent: EN_UPDATE before EN_CHANGE.
    ASSERT_GE(g_notes.size(), 4u);
    // Equal counts pair the two codes over all changes; the order is read at the first change,
    // straight after EN_SETFOCUS.
    EXPECT_EQ(std::count(g_notes.begin(), g_notes.end(), EN_UPDATE), std::count(g_notes.begin(), g_notes.end(), EN_CHANGE));
    EXPECT_EQ(g_notes.front(), EN_SETFOCUS);   // the dialog gave it the focus first
    EXPECT_EQ(g_notes[1], EN_UPDATE);
}

TEST(ControlEdit, FocusFromTheDialogSelectsAllSoTypingReplaces)
{
    Fields f;
    SetDlgItemText(f.dlg, 104, "100");
    // With a nonzero lParam, wParam is the window to focus. The 2 then replaces all of "100" and
    // the 5 follows it.
    SendMessage(f.dlg, WM_NEXTDLGCTL, GetDlgItem(f.dlg, 104), 1);
    EXPECT_EQ(f.sel(104), static_cast<DWORD>(MAKELONG(0, 3)));
    f.env.type("25");
    f.env.pump(f.dlg);
    EXPECT_EQ(f.text(104), "25");
}

TEST(ControlEdit, LimitAndWidthRefuseCharacters)
{
    Fields f;
    SendDlgItemMessage(f.dlg, 101, EM_LIMITTEXT, 3, 0);
    f.env.type("12345");
    f.env.pump(f.dlg);
    EXPECT_EQ(f.text(101), "123");
    EXPECT_NE(std::find(g_notes.begin(), g_notes.end(), EN_MAXTEXT), g_notes.end());

    // Without ES_AUTOHSCROLL the field takes only what fits its width.
    SetFocus(GetDlgItem(f.dlg, 102));
    f.env.type("1234567890");
    f.env.pump(f.dlg);
    const std::string narrow = f.text(102);
    // The exact number depends on the font's widths, so only bounds are checked, and below that
    // what was kept is the beginning of what was typed.
    EXPECT_GE(narrow.size(), 2u);
    EXPECT_LT(narrow.size(), 10u);
    EXPECT_EQ(narrow, std::string("1234567890").substr(0, narrow.size()));
}

TEST(ControlEdit, PasswordFieldShowsMasksButHandsOutItsText)
{
    Fields f;
    SetFocus(GetDlgItem(f.dlg, 103));
    f.env.type("geheim");
    f.env.pump(f.dlg);
    EXPECT_EQ(f.text(103), "geheim");
    // Takes the focus away from 103, so that no caret or selection disturbs the comparison. The
    // six stars match the six letters of "geheim".
    SetFocus(GetDlgItem(f.dlg, 101));
    SetDlgItemText(f.dlg, 104, "******");
    f.env.pump(f.dlg);

    // Row by row, the masked field looks like a plain field holding stars.
    RECT a, b;
    GetWindowRect(GetDlgItem(f.dlg, 103), &a);
    GetWindowRect(GetDlgItem(f.dlg, 104), &b);
    const gdi::Surface& s = f.env.screen();
    int ink = 0;
    for (int y = 0; y < a.bottom - a.top; ++y)
        for (int x = 0; x < a.right - a.left; ++x) {
            ASSERT_EQ(s.pixel(a.left + x, a.top + y), s.pixel(b.left + x, b.top + y)) << x << "," << y;
            ink += s.pixel(a.left + x, a.top + y) == 0;
        }
    // Two blank fields would also be equal; black pixels show that something was drawn.
    EXPECT_GT(ink, 20);
}

TEST(ControlEdit, GetDlgItemIntParsesSixteenBitNumbers)
{
    Fields f;
    // Negative results come back as 16-bit patterns: -5 as 65531, -32768 as 0x8000.
    struct Case { const char* text; BOOL is_signed; BOOL ok; UINT value; };
    const Case cases[] = {
        {"12", FALSE, TRUE, 12},
        {"  42", TRUE, TRUE, 42},        // leading blanks are allowed
        {"", TRUE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},
        {"1 2", FALSE, FALSE, 0},
        {"-5", FALSE, FALSE, 0},         // no sign for an unsigned number
        {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
        {"65535", FALSE, TRUE, 65535},
        {"65536", FALSE, FALSE, 0},
        {"-32768", TRUE, TRUE, 0x8000},
        {"32767", TRUE, TRUE, 32767},
        {"32768", TRUE, FALSE, 0},
        {"+7", TRUE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.is_signed ? " signed" : " unsigned"));
        SetDlgItemText(f.dlg, 101, c.text);
        // Neither TRUE nor FALSE, so the call has to write its verdict on failure too.
        BOOL ok = 7;
        EXPECT_EQ(GetDlgItemInt(f.dlg, 101, &ok, c.is_signed), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    // The flag decides how the same bits read: 65524 is written as -12 when signed.
    SetDlgItemInt(f.dlg, 101, static_cast<UINT>(-12), TRUE);
    EXPECT_EQ(f.text(101), "-12");
    SetDlgItemInt(f.dlg, 101, 65535, FALSE);
    EXPECT_EQ(f.text(101), "65535");
    // A missing control gives 0, and the pointer for the verdict may be null.
    EXPECT_EQ(GetDlgItemInt(f.dlg, 999, nullptr, TRUE), 0u);
}

TEST(ControlEdit, APasswordFieldsTextStaysOutOfTheTrace)
{
    Fields f;
    // Both texts are set before the trace opens, so what it holds of them comes from the reads
    // below.
    SetDlgItemText(f.dlg, 103, "S3CRET");
    SetDlgItemText(f.dlg, 101, "visible");
    const test_support::ScratchDir dir("tess-edit");
    const std::string trace = dir.file("trace.txt");
    ASSERT_TRUE(base::trace::open(trace));
    char buf[16];
    GetDlgItemText(f.dlg, 103, buf, sizeof buf);
    EXPECT_STREQ(buf, "S3CRET");   // the module still gets it
    GetWindowText(GetDlgItem(f.dlg, 103), buf, sizeof buf);
    EXPECT_STREQ(buf, "S3CRET");
    GetDlgItemText(f.dlg, 101, buf, sizeof buf);
    GetWindowText(GetDlgItem(f.dlg, 101), buf, sizeof buf);
    (void)base::trace::close();
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("S3CRET"), std::string::npos) << text;
    // Shows that texts read are traced at all; without it the absence of the password would prove
    // nothing.
    EXPECT_NE(text.find("visible"), std::string::npos) << text;
}
