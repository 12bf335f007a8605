// The system caret: its blink every GetCaretBlinkTime, on at once after a key, off while its
// window paints, hidden by a count, and gone with its window.
#include "dialog_fixture.h"

#include "platform/user/user.h"

using namespace dialog_test;

namespace {

BOOL CALLBACK plain_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

// A dialog whose only field has the focus and the text "12", the caret after it.
struct Field {
    Env env{{dialog(1, {edit(101, 4, 4, 80)})}};
    HWND dlg = 0, field = 0;
    uint32_t start = 0;   // when the caret was made
    Field()
    {
        dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, plain_proc);
        field = GetDlgItem(dlg, 101);
        SetDlgItemText(dlg, 101, "12");
        SetFocus(0);
        start = env.now();
        SetFocus(field);
        env.pump(dlg);
    }
    // The caret's column on the screen: black where it is drawn, as the field is white.
    int drawn_pixels()
    {
        POINT pt;
        GetCaretPos(&pt);
        ClientToScreen(field, &pt);
        int n = 0;
        for (int y = pt.y; y < pt.y + 12; ++y)
            n += env.screen().pixel(pt.x, y) == 0u && env.screen().pixel(pt.x + 1, y) != 0u;
        return n;
    }
    bool on() { return drawn_pixels() >= 10; }
    bool off() { return drawn_pixels() == 0; }
    void at(uint32_t ms) { env.run_until(dlg, start + ms); }
};

}  // namespace

TEST(Caret, BlinksEveryBlinkTimeFromItsFirstTickAndAKeyShowsItAtOnce)
{
    Field f;
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_TRUE(f.off());   // the blink starts: the caret comes on at its first tick
    struct Step { uint32_t ms; bool on; };
    for (const Step& s : {Step{265, false}, {795, true}, {1325, false}, {1855, true}}) {
        f.at(s.ms);
        EXPECT_EQ(f.on(), s.on) << s.ms;
        EXPECT_TRUE(f.on() || f.off()) << s.ms;
    }
    // Off at 2385; a key puts it on at once and starts a whole blink from there.
    f.at(2385);
    ASSERT_TRUE(f.off());
    f.env.key(VK_END);
    f.env.pump(f.dlg);
    const uint32_t key_at = f.env.now() - f.start;
    EXPECT_TRUE(f.on());
    f.at(key_at + 520);
    EXPECT_TRUE(f.on());
    f.at(key_at + 540);
    EXPECT_TRUE(f.off());

    // A repaint while it is on leaves exactly the caret, and its next blink a clean field.
    f.at(key_at + 1070);
    ASSERT_TRUE(f.on());
    InvalidateRect(f.field, nullptr, TRUE);
    f.env.pump(f.dlg);
    EXPECT_TRUE(f.on());
    f.at(key_at + 1600);
    EXPECT_TRUE(f.off());
}

TEST(Caret, TheBlinkTimeHidingAndTheWindowsEnd)
{
    Field f;
    SetCaretBlinkTime(200);
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    const uint32_t set_at = f.env.now() - f.start;
    f.at(set_at + 100);
    EXPECT_TRUE(f.off());
    f.at(set_at + 300);
    EXPECT_TRUE(f.on());
    f.at(set_at + 500);
    EXPECT_TRUE(f.off());

    // Hidden twice, it needs two shows; meanwhile it does not blink.
    f.at(set_at + 650);
    ASSERT_TRUE(f.on());
    HideCaret(f.field);
    HideCaret(0);
    EXPECT_TRUE(f.off());
    f.at(set_at + 1300);
    EXPECT_TRUE(f.off());
    ShowCaret(f.field);
    f.at(set_at + 1900);
    EXPECT_TRUE(f.off());
    ShowCaret(f.field);
    f.at(set_at + 2150);
    EXPECT_TRUE(f.on());

    // The focus leaving the field takes the caret with it; so does the end of its window.
    SetFocus(0);
    EXPECT_TRUE(f.off());
    SetFocus(f.field);
    const size_t timers_with_caret = user::live_timers();
    DestroyWindow(f.dlg);
    EXPECT_EQ(user::live_timers(), timers_with_caret - 1);
    EXPECT_EQ(user::live_timers(), 0u);
}
