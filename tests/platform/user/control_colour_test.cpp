// WM_CTLCOLOR: which window asks whom, with which kind, and what the answer paints.
#include "dialog_fixture.h"

#include <set>
#include <utility>

using namespace dialog_test;

namespace {

constexpr int16_t kLabel = 201, kCheck = 202, kEdit = 203, kFrame = 204;

kernel::DialogTemplate colour_dialog()
{
    return dialog(1, {
        label("Beschriftung", 4, 4, 60, kLabel),
        button("&OK", IDOK, 100, 4, BS_DEFPUSHBUTTON),
        {4, 20, 60, 10, kCheck, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, "BUTTON", "&Wahl"},
        edit(kEdit, 4, 36),
        {4, 60, 40, 20, kFrame, WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, 0, "STATIC", ""},
    });
}

// What the dialog procedure heard and how it answers.
struct Asked {
    std::set<std::pair<HWND, WORD>> seen;   // the window asking, the kind
    bool every_wparam_a_dc = true;
    HBRUSH dlg = 0, stat = 0, btn = 0, edit = 0;   // 0: leave it to the default
    COLORREF text = 0;
    int bk_mode = OPAQUE;
    COLORREF bk = RGB(255, 255, 255);
} g;

BOOL CALLBACK colour_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg != WM_CTLCOLOR)
        return FALSE;
    const HDC hdc = static_cast<HDC>(wParam);
    const WORD kind = HIWORD(static_cast<DWORD>(lParam));
    g.seen.insert({static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))), kind});
    g.every_wparam_a_dc = g.every_wparam_a_dc && GetBkMode(hdc) != 0;
    const HBRUSH answer = kind == CTLCOLOR_DLG ? g.dlg : kind == CTLCOLOR_STATIC ? g.stat
                        : kind == CTLCOLOR_BTN ? g.btn : kind == CTLCOLOR_EDIT ? g.edit : HBRUSH(0);
    if (!answer)
        return FALSE;
    SetTextColor(hdc, g.text);
    SetBkMode(hdc, g.bk_mode);
    SetBkColor(hdc, g.bk);
    return static_cast<BOOL>(answer);
}

RECT rect_of(HWND dlg, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    return r;
}

int count_in(const gdi::Surface& s, const RECT& r, uint32_t colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.pixel(x, y) == colour;
    return n;
}

}  // namespace

TEST(ControlColour, EveryControlAsksItsParentWithItsDcAndKind)
{
    Env env({colour_dialog()});
    g = Asked{};
    const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, colour_proc);
    ASSERT_NE(dlg, 0);
    env.pump(dlg);
    const std::set<std::pair<HWND, WORD>> want = {
        {dlg, CTLCOLOR_DLG},                         // the dialog erasing itself asks itself
        {GetDlgItem(dlg, kLabel), CTLCOLOR_STATIC},
        {GetDlgItem(dlg, IDOK), CTLCOLOR_BTN},
        {GetDlgItem(dlg, kCheck), CTLCOLOR_BTN},
        {GetDlgItem(dlg, kEdit), CTLCOLOR_EDIT},     // frames do not ask
    };
    EXPECT_EQ(g.seen, want);
    EXPECT_TRUE(g.every_wparam_a_dc);
    DestroyWindow(dlg);
}

// Unanswered, a dialog is white with black text and its push buttons keep their face; what the
// dialog procedure answers paints the background, and the DC's colours the text.
TEST(ControlColour, TheAnswerPaintsTheControlsAndTheDefaultIsWhite)
{
    const uint32_t white = 0xFFFFFF, face = 0xC0C0C0, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF,
                   yellow = 0xFFFF00;
    const HBRUSH red_brush = CreateSolidBrush(RGB(255, 0, 0)), green_brush = CreateSolidBrush(RGB(0, 255, 0));
    struct Case {
        const char* name;
        bool answer;
        int bk_mode;
        // The dialog; the controls' brush; what stands behind and in the text.
        uint32_t dialog, brush, text_bk, ink;
    };
    const Case cases[] = {
        {"default", false, OPAQUE, white, white, white, 0x000000},
        // A transparent background lets the brush show round the glyphs.
        {"answered", true, TRANSPARENT, red, green, green, blue},
        // Left opaque, each line of text stands on the DC's background colour, as in 3.1.
        {"answered, opaque", true, OPAQUE, red, green, yellow, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env({colour_dialog()});
        g = Asked{};
        if (c.answer) {
            g.dlg = red_brush;
            g.stat = g.btn = g.edit = green_brush;
            g.text = RGB(0, 0, 255);
            g.bk_mode = c.bk_mode;
            g.bk = RGB(255, 255, 0);
        }
        const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, colour_proc);
        ASSERT_NE(dlg, 0);
        SetDlgItemText(dlg, kEdit, "Feld");
        env.pump(dlg);
        const gdi::Surface& s = env.screen();
        const RECT client = [&] { RECT r; GetClientRect(dlg, &r); POINT p{0, 0}; ClientToScreen(dlg, &p);
                                  OffsetRect(&r, p.x, p.y); return r; }();
        EXPECT_EQ(s.pixel(client.right - 3, client.bottom - 3), c.dialog);
        for (int id : {int(kLabel), int(kCheck), int(kEdit)}) {
            SCOPED_TRACE(id);
            const RECT r = rect_of(dlg, id);
            EXPECT_EQ(s.pixel(r.right - 2, r.bottom - 2), c.brush);
            EXPECT_GT(count_in(s, r, c.text_bk), 0);
            EXPECT_GT(count_in(s, r, c.ink), 0);
        }
        const RECT label = rect_of(dlg, kLabel);
        const int area = (label.right - label.left) * (label.bottom - label.top);
        EXPECT_EQ(count_in(s, label, c.brush) + count_in(s, label, c.ink) +
                      (c.text_bk != c.brush ? count_in(s, label, c.text_bk) : 0),
                  area);
        const RECT ok = rect_of(dlg, IDOK);
        EXPECT_EQ(s.pixel(ok.left, ok.top), c.brush);        // the cut corner
        EXPECT_EQ(s.pixel(ok.left + 4, ok.top + 4), face);   // the face is the button's own
        DestroyWindow(dlg);
    }
    DeleteObject(red_brush);
    DeleteObject(green_brush);
}

// Frames and rectangles ask nobody: black is the window frame's colour, grey the screen
// background's, white the window's.
TEST(ControlColour, FramesAndRectanglesTakeTheSystemColours)
{
    struct Case { DWORD kind; int colour; bool filled; };
    const Case cases[] = {
        {SS_BLACKRECT, COLOR_WINDOWFRAME, true}, {SS_GRAYRECT, COLOR_BACKGROUND, true},
        {SS_WHITERECT, COLOR_WINDOW, true},      {SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
        {SS_GRAYFRAME, COLOR_BACKGROUND, false}, {SS_WHITEFRAME, COLOR_WINDOW, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        kernel::DialogTemplate t = dialog(1, {{4, 4, 40, 20, kFrame, WS_CHILD | WS_VISIBLE | c.kind, 0, "STATIC", ""}});
        Env env({t});
        g = Asked{};
        g.dlg = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));   // no frame shows the dialog's own colour
        const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, colour_proc);
        env.pump(dlg);
        const RECT r = rect_of(dlg, kFrame);
        const uint32_t want = gdi::xrgb_from_colorref(GetSysColor(c.colour));
        EXPECT_EQ(env.screen().pixel(r.left, r.top), want);
        EXPECT_EQ(env.screen().pixel(r.right - 1, r.bottom - 1), want);
        EXPECT_EQ(env.screen().pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), c.filled ? want : 0u);
        EXPECT_EQ(g.seen, (std::set<std::pair<HWND, WORD>>{{dlg, CTLCOLOR_DLG}}));
        DestroyWindow(dlg);
    }
}
