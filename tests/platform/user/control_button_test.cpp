// Push buttons as drawn: the dotted focus rectangle round the text, however wide the text.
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

}  // namespace
