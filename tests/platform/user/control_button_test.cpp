// Buttons as drawn: the dotted focus rectangle round the text, however wide the text.
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

BOOL CALLBACK plain_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;   // inclusive; empty while right < left
    void add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return right < left; }
};

TEST(ControlButton, TheFocusRectangleSurroundsTheWholeText)
{
    Env env({dialog(1, {
        button("&OK", IDOK, 4, 4, BS_DEFPUSHBUTTON),
        button("&Abbruch", IDCANCEL, 4, 22),
        button("&Info ...", 111, 4, 40),
    })});
    const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, plain_proc);
    ASSERT_NE(dlg, 0);
    const uint32_t face = gdi::xrgb_from_colorref(GetSysColor(COLOR_BTNFACE));
    for (int id : {IDOK, IDCANCEL, 111}) {
        SCOPED_TRACE(id);
        const HWND button = GetDlgItem(dlg, id);
        SendMessage(dlg, WM_NEXTDLGCTL, button, TRUE);
        env.pump(dlg);
        ASSERT_EQ(GetFocus(), button);
        RECT r;
        GetWindowRect(button, &r);
        // Inside the rim and the default frame: the text's black pixels and the focus dots,
        // which invert the button face.
        Box text, dots;
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x) {
                const uint32_t p = env.screen().pixel(x, y);
                if (p == 0)
                    text.add(x, y);
                else if (p == (face ^ 0xFFFFFF))
                    dots.add(x, y);
            }
        ASSERT_FALSE(text.empty());
        ASSERT_FALSE(dots.empty());
        EXPECT_LT(dots.left, text.left);
        EXPECT_GT(dots.right, text.right);
        EXPECT_LE(dots.top, text.top);
        EXPECT_GE(dots.bottom, text.bottom);
    }
    DestroyWindow(dlg);
}

// The check box's focus rectangle keeps one clear pixel between itself and the text on every
// side: the underlined mnemonic at the bottom, a capital's stem at the left.
TEST(ControlButton, TheCheckBoxFocusRectangleKeepsAPixelFromTheText)
{
    for (const char* text : {"&Kennwortschutz", "Wahl &jy", "Mi&g"}) {
        SCOPED_TRACE(text);
        Env env({dialog(1, {
            button("&OK", IDOK, 100, 4, BS_DEFPUSHBUTTON),
            {10, 30, 84, 10, 108, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, "BUTTON", text},
        })});
        const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, plain_proc);
        ASSERT_NE(dlg, 0);
        env.pump(dlg);
        const HWND box = GetDlgItem(dlg, 108);
        RECT r;
        GetWindowRect(box, &r);
        const gdi::Surface before = env.screen();
        SendMessage(dlg, WM_NEXTDLGCTL, box, TRUE);
        env.pump(dlg);
        ASSERT_EQ(GetFocus(), box);
        // The text: what differs from the background right of the square; the dots: what the
        // focus changed.
        const uint32_t bk = before.pixel(r.right - 1, r.top);
        Box ink, dots;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + 14; x < r.right; ++x) {
                if (before.pixel(x, y) != bk)
                    ink.add(x, y);
                if (env.screen().pixel(x, y) != before.pixel(x, y))
                    dots.add(x, y);
            }
        ASSERT_FALSE(ink.empty());
        ASSERT_FALSE(dots.empty());
        EXPECT_LT(dots.left, ink.left - 1);
        EXPECT_GT(dots.right, ink.right + 1);
        EXPECT_LT(dots.top, ink.top - 1);
        EXPECT_GT(dots.bottom, ink.bottom + 1);
        DestroyWindow(dlg);
    }
}

}  // namespace
