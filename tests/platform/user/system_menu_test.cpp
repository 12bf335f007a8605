// The system menu as a pop-up: the entries a style gives, how the menu looks, and how keys and
// the mouse choose from it, with its loop's messages passing the message filter.
#include "dialog_fixture.h"

#include <set>

#include "platform/gdi/font.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/nonclient.h"
#include "platform/user/window.h"

using namespace dialog_test;

namespace {

// Drives a dialog's system menu with scripted keys and mouse, then checks the commands it posts,
// how it is painted and which entries a window style gives. The menu runs its own message loop
// inside the platform, so the tests watch it through the global g: the dialog procedure records
// commands and button clicks, and the message-filter hook records codes, can drop Down, and takes
// the picture. MenuDialog resets g, builds the dialog and sets the hook. A test scripts its input,
// calls finish(), and only then reads g. The style test needs no dialog and compares the menu's
// items directly.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kGrey = 0x808080, kNavy = 0x000080;

// The edit is first in the tab order, so it takes the focus at WM_INITDIALOG; the key test expects
// to find it still there after the menu has gone.
std::vector<kernel::DialogTemplate> form()
{
    return {dialog(7, {edit(101, 4, 4), button("&OK", IDOK, 100, 4, BS_DEFPUSHBUTTON),
                       button("&Abbruch", IDCANCEL, 100, 60)})};   // below where the menu drops
}

// Global because the Windows callbacks carry no pointer of the test's own. Each MenuDialog starts
// it afresh, so two of them must not be in use at once.
struct Seen {
    std::vector<WPARAM> commands;   // WM_SYSCOMMAND the menu posted
    std::vector<int> buttons;       // button clicks the dialog got
    std::vector<int> codes;         // message-filter codes
    bool drop_down = false;         // the filter drops Down in the menu's loop
    gdi::Surface shot;              // the screen when the menu's loop first met Escape
} g;

BOOL CALLBACK menu_dialog_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND's wParam are used by the system itself, so they are
        // masked off before the comparison.
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MOUSEMENU)
            return FALSE;   // the platform opens the menu
        // Nothing is carried out, not even SC_CLOSE, so the dialog is still there for the Escape
        // of finish() to cancel.
        g.commands.push_back(wParam);
        return TRUE;        // what was chosen is only recorded
    case WM_COMMAND:
        // The 16-bit packing: the control's id is in wParam and the notification code in the high
        // word of lParam. The dialog is not ended on IDCANCEL either, so a test can still look at
        // it.
        if (HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED)
            g.buttons.push_back(static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}

// Sees each message of the menu's loop before the menu acts on it. Returning 1 swallows the
// message, 0 lets it through.
DWORD CALLBACK menu_hook(int code, WPARAM, LPARAM lParam)
{
    const MSG* m = FarPtr<const MSG>(lParam);
    g.codes.push_back(code);
    if (code != MSGF_MENU || m->message != WM_KEYDOWN)
        return 0;
    // A width of 0 means no picture yet, so later Escapes do not replace the first one. The Escape
    // has not been acted on here, so the menu is still on the screen.
    if (m->wParam == VK_ESCAPE && g.shot.width() == 0)
        g.shot = display::current()->screen();
    return (g.drop_down && m->wParam == VK_DOWN) ? 1 : 0;
}

// A modeless dialog of form() with its system menu's Close greyed or not, the hook in place.
class MenuDialog {
public:
    // The order matters: g is cleared before CreateDialog, which already sends messages to the
    // procedure, and the dialog is pumped before anything else so that it stands painted and
    // focused when a test starts.
    explicit MenuDialog(bool grey_close) : m_env(form())
    {
        g = Seen{};
        m_dlg = CreateDialog(m_env.instance(), MAKEINTRESOURCE(7), 0, menu_dialog_proc);
        m_env.pump(m_dlg);
        // GetSystemMenu with FALSE hands out this window's own copy, so the greying does not carry
        // over to the next case's dialog.
        if (grey_close)
            EnableMenuItem(GetSystemMenu(m_dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
        SetWindowsHook(WH_MSGFILTER, menu_hook);
    }
    ~MenuDialog() { UnhookWindowsHook(WH_MSGFILTER, menu_hook); }

    Env& env() { return m_env; }
    HWND dlg() const { return m_dlg; }
    // Works out where the entries will be without opening the menu, so a test can aim the mouse
    // beforehand. The dialog must exist, since both lookups are dereferenced unchecked.
    user::MenuLayout layout() const
    {
        return user::layout_system_menu(*user::find_window(m_dlg), *user::find_menu(GetSystemMenu(m_dlg, FALSE)));
    }
    POINT box_centre() const
    {
        const gdi::Rect b = user::system_menu_box(*user::find_window(m_dlg));
        // The coordinates of a POINT are 16 bits wide here, hence the casts from the rectangle's
        // wider arithmetic.
        return {static_cast<int16_t>((b.left + b.right) / 2), static_cast<int16_t>((b.top + b.bottom) / 2)};
    }
    static POINT centre(const gdi::Rect& r)
    {
        return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    }
    // A last Escape: it cancels the dialog if the menu has gone, and closes the menu if not.
    void finish()
    {
        m_env.key(VK_ESCAPE, 0x1B, 10);
        // The pump plays the scripted input to its end, so what a case did is complete in g only
        // after this returns.
        m_env.pump(m_dlg);
    }

private:
    Env m_env;
    HWND m_dlg = 0;
};

// The character stays 0 for keys that produce none, such as the arrows and Alt.
struct Key {
    WPARAM vk;
    uint8_t ch = 0;
};

}  // namespace

// Each case opens the menu with Alt+Space, plays its keys and ends with the Escape of finish().
// For Up then Enter, the highlight goes from Verschieben round to Schließen, Enter posts SC_CLOSE
// and closes the menu, and the last Escape reaches the dialog as IDCANCEL.
TEST(SystemMenu, KeysMoveTheHighlightAndChooseAnEntry)
{
    // The dialog's menu: Verschieben, a separator, Schließen.
    struct Case {
        std::vector<Key> keys;
        bool grey_close;
        bool drop_down;
        std::vector<WPARAM> chosen;
        // Whether the menu is still up when the last Escape arrives. It then takes that Escape
        // itself, and the dialog records no IDCANCEL.
        bool still_open;
        const char* why;
    };
    const Case cases[] = {
        { {{VK_RETURN, '\r'}}, false, false, {SC_MOVE}, false, "the first entry is highlighted" },
        { {{VK_DOWN}, {VK_RETURN, '\r'}}, false, false, {SC_CLOSE}, false, "Down passes over the separator" },
        { {{VK_UP}, {VK_RETURN, '\r'}}, false, false, {SC_CLOSE}, false, "Up goes round to the last" },
        { {{VK_DOWN}, {VK_DOWN}, {VK_RETURN, '\r'}}, false, false, {SC_MOVE}, false, "Down goes round to the first" },
        { {{'V', 'v'}}, false, false, {SC_MOVE}, false, "a mnemonic chooses" },
        { {{'S', 's'}}, false, false, {SC_CLOSE}, false, "" },
        { {{VK_ESCAPE, 0x1B}}, false, false, {}, false, "Escape leaves" },
        { {{VK_LEFT}}, false, false, {}, false, "Left leaves" },
        { {{VK_RIGHT}}, false, false, {}, false, "Right leaves" },
        { {{VK_MENU}}, false, false, {}, false, "Alt leaves" },
        { {{'X', 'x'}}, false, false, {}, true, "a letter no entry has does nothing" },
        { {{'S', 's'}}, true, false, {}, true, "a greyed entry's mnemonic only highlights it" },
        { {{VK_DOWN}, {VK_RETURN, '\r'}}, true, false, {}, true, "Enter on a greyed entry does nothing" },
        { {{VK_DOWN}, {VK_RETURN, '\r'}}, false, true, {SC_MOVE}, false, "the filter dropped the Down" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MenuDialog d(c.grey_close);
        // Set after the MenuDialog is built, because its constructor resets g and would wipe the
        // flag.
        g.drop_down = c.drop_down;
        d.env().chord({VK_MENU}, VK_SPACE, ' ', 10);
        for (const Key& k : c.keys)
            d.env().key(k.vk, k.ch, 10);
        d.finish();
        EXPECT_EQ(g.commands, c.chosen);
        EXPECT_EQ(g.buttons, c.still_open ? std::vector<int>{} : std::vector<int>{IDCANCEL});
        // Shows that the menu's loop really passed its messages to the filter, which also guards
        // the cases that expect no command against a menu that never opened.
        EXPECT_NE(std::find(g.codes.begin(), g.codes.end(), MSGF_MENU), g.codes.end());
        EXPECT_EQ(FindWindow(user::kMenuClass, nullptr), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(d.dlg(), 101));   // the keyboard stayed where it was
    }
}

// Each case is a press and a release, perhaps a second click, and the Escape of finish(). With the
// press and release both on the box the menu stays open for the second click; a release elsewhere
// ends the choice at once.
TEST(SystemMenu, TheMouseOpensItOnTheBoxAndChoosesWhereItIsLetGo)
{
    // As the second click, Nowhere means there is none. The places Box to Close are in the box and
    // the menu; CancelButton is the dialog's own button outside both.
    enum Where { Box, Move, Separator, Close, CancelButton, Nowhere };
    // The field later is the delay before the second click in milliseconds: 10 makes it a double
    // click with the first, 700 comes too late for that.
    struct Case { Where press; Where release; Where then; uint32_t later; bool grey_close; std::vector<WPARAM> chosen;
                  bool still_open; const char* why; };
    const Case cases[] = {
        { Box, Box, Close, 10, false, {SC_CLOSE}, false, "click the box, then an entry" },
        { Box, Close, Nowhere, 0, false, {SC_CLOSE}, false, "press on the box, let go on an entry" },
        { Box, Box, Separator, 10, false, {}, true, "a separator is no entry" },
        { Box, Box, Close, 10, true, {}, true, "a greyed entry cannot be chosen" },
        { Box, Box, CancelButton, 10, false, {}, false, "a click outside leaves, and goes nowhere" },
        { Box, Box, Box, 10, false, {SC_CLOSE}, false, "a double click on the box is Close" },
        { Box, Box, Box, 700, false, {}, false, "a later click on the box only closes the menu" },
        { Box, CancelButton, Nowhere, 0, false, {}, false, "dragged off the menu and let go: it leaves" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MenuDialog d(c.grey_close);
        const user::MenuLayout l = d.layout();
        RECT cancel;
        GetWindowRect(GetDlgItem(d.dlg(), IDCANCEL), &cancel);
        auto at = [&](Where w) {
            switch (w) {
            case Box: return d.box_centre();
            // The layout's items follow the menu's order, separators included: 0 is Verschieben, 1
            // the separator and 2 Schließen.
            case Move: return MenuDialog::centre(l.items[0]);
            case Separator: return MenuDialog::centre(l.items[1]);
            case Close: return MenuDialog::centre(l.items[2]);
            case CancelButton:
            case Nowhere: break;
            }
            return MenuDialog::centre(gdi::Rect{cancel.left, cancel.top, cancel.right, cancel.bottom});
        };
        // The cases that click outside rest on this: were the button under the menu, they would
        // hit the menu instead.
        ASSERT_FALSE(l.window.contains(at(CancelButton).x, at(CancelButton).y));
        d.env().drag(at(c.press).x, at(c.press).y, at(c.release).x, at(c.release).y, 10);
        if (c.then != Nowhere)
            d.env().click(at(c.then).x, at(c.then).y, c.later);
        d.finish();
        EXPECT_EQ(g.commands, c.chosen);
        // For a click on the Cancel button outside the menu, exactly one IDCANCEL is expected, the
        // one from the last Escape. Had the click gone through to the button, there would be two.
        EXPECT_EQ(g.buttons, c.still_open ? std::vector<int>{} : std::vector<int>{IDCANCEL});
        EXPECT_EQ(FindWindow(user::kMenuClass, nullptr), 0);
    }
}

TEST(SystemMenu, LooksLikeAWindows31MenuAndLeavesNoTrace)
{
    struct Case { bool grey_close; std::vector<Key> keys; int highlighted; const char* why; };
    // The highlighted field is an index into the layout's items. Up from the first entry goes
    // round to index 2, greyed or not, which gives the case of a greyed entry in the highlight.
    const Case cases[] = {
        { false, {}, 0, "from the keyboard: the first entry highlighted" },
        { true, {{VK_UP}}, 2, "a greyed entry, highlighted" },
        { true, {}, 0, "a greyed entry" },
    };
    const gdi::Font& font = gdi::system_font();
    const int margin = 2 * font.metrics().tmAveCharWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MenuDialog d(c.grey_close);
        // A copy, not a reference, since the screen is painted over while the menu is open and is
        // compared with this twice below.
        const gdi::Surface before = d.env().screen();
        const user::MenuLayout l = d.layout();
        d.env().chord({VK_MENU}, VK_SPACE, ' ', 10);
        for (const Key& k : c.keys)
            d.env().key(k.vk, k.ch, 10);
        d.finish();   // the hook takes the picture at this Escape
        // A width of 0 would mean that no Escape ever met the menu's loop, and there would be no
        // picture to check.
        ASSERT_GT(g.shot.width(), 0);
        const gdi::Surface& s = g.shot;
        const gdi::Rect& w = l.window;

        // A black frame with a grey shadow right and below.
        for (int y = w.top; y < w.bottom - 2; ++y) {
            // The shadow takes the last two columns and rows, so the frame's right edge is three
            // in from w.right. With left 10 and right 110, the frame stands at 10 and 107 and the
            // shadow at 108 and 109.
            EXPECT_EQ(s.pixel(w.left, y), kBlack) << y;
            EXPECT_EQ(s.pixel(w.right - 3, y), kBlack) << y;
        }
        for (int x = w.left; x < w.right - 2; ++x) {
            EXPECT_EQ(s.pixel(x, w.top), kBlack) << x;
            EXPECT_EQ(s.pixel(x, w.bottom - 3), kBlack) << x;
        }
        // The shadow is set off two pixels from the top and the left, so its checks start there;
        // the corner before it is left unchecked.
        for (int y = w.top + 2; y < w.bottom; ++y)
            EXPECT_EQ(s.pixel(w.right - 1, y), kGrey) << y;
        for (int x = w.left + 2; x < w.right; ++x)
            EXPECT_EQ(s.pixel(x, w.bottom - 1), kGrey) << x;

        // The separator: one black line across the menu, white above and below.
        const gdi::Rect& sep = l.items[1];
        // The division rounds down: in a separator 9 pixels high, the row at offset 4 is the black
        // one.
        for (int y = sep.top; y < sep.bottom; ++y)
            for (int x = sep.left; x < sep.right; ++x)
                ASSERT_EQ(s.pixel(x, y), y == sep.top + sep.height() / 2 ? kBlack : kWhite) << x << "," << y;

        // Each entry: its background and its ink, and nothing else.
        for (int i : {0, 2}) {
            SCOPED_TRACE(i);
            const gdi::Rect& row = l.items[static_cast<size_t>(i)];
            const bool lit = i == c.highlighted;
            const uint32_t back = lit ? kNavy : kWhite;
            // Grey wins over the highlight, so a greyed entry is grey on navy when lit and grey on
            // white when not.
            const uint32_t ink = (i == 2 && c.grey_close) ? kGrey : lit ? kWhite : kBlack;
            // The set is sorted, so its ends are the leftmost and rightmost columns with ink, and
            // the distance between neighbours shows the gaps in the text.
            std::set<int> ink_columns;
            for (int y = row.top; y < row.bottom; ++y)
                for (int x = row.left; x < row.right; ++x) {
                    const uint32_t p = s.pixel(x, y);
                    ASSERT_TRUE(p == back || p == ink) << std::hex << p << std::dec << " at " << x << "," << y;
                    if (p == ink)
                        ink_columns.insert(x);
                }
            // Without this, an entry with no ink would have the checks below read the ends of an
            // empty set.
            ASSERT_FALSE(ink_columns.empty());
            EXPECT_GE(*ink_columns.begin(), row.left + margin);   // after the check-mark column
            // The mnemonic's underline: a run of ink under the first letter.
            const int text_top = row.top + (row.height() - font.metrics().tmHeight) / 2;
            const int under = text_top + font.underline_row();
            const int first = row.left + margin;
            const int letter = font.char_width(i == 0 ? 'V' : 'S');
            int run = 0;
            for (int x = first; x < first + letter; ++x)
                run += s.pixel(x, under) == ink ? 1 : 0;
            // Two columns of the letter's width may lack ink: a letter 9 wide needs a run of at
            // least 7.
            EXPECT_GE(run, letter - 2);
            if (i == 2) {
                // "Alt+F4" ends at the right margin, well apart from "Schließen".
                EXPECT_GE(*ink_columns.rbegin(), row.right - margin - 3);
                EXPECT_LT(*ink_columns.rbegin(), row.right - margin);
                int widest_gap = 0;
                for (auto it = ink_columns.begin(); std::next(it) != ink_columns.end(); ++it)
                    widest_gap = std::max(widest_gap, *std::next(it) - *it - 1);
                EXPECT_GE(widest_gap, 2 * font.metrics().tmAveCharWidth);
            }
        }

        // The system-menu box shows pressed, inverted, while the menu is open.
        const gdi::Rect box = user::system_menu_box(*user::find_window(d.dlg()));
        // An empty box would let both pixel loops over it pass without comparing anything.
        ASSERT_FALSE(box.empty());
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_EQ(s.pixel(x, y), before.pixel(x, y) ^ 0xFFFFFF) << x << "," << y;

        // Gone again: the dialog is painted where the menu stood, the box as it was.
        const gdi::Surface& after = d.env().screen();
        // The range is the whole menu window, so the frame and shadow must be gone as well as the
        // entries.
        for (int y = w.top; y < w.bottom; ++y)
            for (int x = w.left; x < w.right; ++x)
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    }
}

TEST(SystemMenu, EntriesFollowTheStyleEachWithItsOwnMnemonic)
{
    constexpr UINT Grey = MF_GRAYED | MF_DISABLED;
    struct Entry { UINT id; UINT state; };
    struct Case { DWORD style; std::vector<Entry> entries; const char* why; };
    // A caption with neither a minimise nor a maximise box gives the short menu. One of the two is
    // enough for the whole set, with the entries the style does not support greyed, as the last
    // case shows.
    const Case cases[] = {
        { WS_POPUP | WS_CAPTION | WS_SYSMENU, {{SC_MOVE, 0}, {0, MF_SEPARATOR}, {SC_CLOSE, 0}},
          "a dialog frame: Move and Close" },
        { WS_OVERLAPPEDWINDOW,
          {{SC_RESTORE, Grey}, {SC_MOVE, 0}, {SC_SIZE, 0}, {SC_MINIMIZE, 0}, {SC_MAXIMIZE, 0}, {0, MF_SEPARATOR},
           {SC_CLOSE, 0}, {0, MF_SEPARATOR}, {SC_TASKLIST, 0}},
          "the whole set; nothing to restore" },
        { WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
          {{SC_RESTORE, Grey}, {SC_MOVE, 0}, {SC_SIZE, Grey}, {SC_MINIMIZE, 0}, {SC_MAXIMIZE, Grey}, {0, MF_SEPARATOR},
           {SC_CLOSE, 0}, {0, MF_SEPARATOR}, {SC_TASKLIST, 0}},
          "no sizing frame, no maximise box" },
    };
    Env env({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const HWND w = env.plain_window(c.style, 10, 10, 200, 100);
        const user::MenuObject* menu = user::find_menu(GetSystemMenu(w, FALSE));
        ASSERT_NE(menu, nullptr);
        // This must stop the test on a mismatch, since the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(menu->items.size(), c.entries.size());
        std::set<uint8_t> mnemonics;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(menu->items[i].id, c.entries[i].id) << i;
            // The state is compared whole, so a greyed entry must carry both the grey and the
            // disabled flag, and an enabled one neither.
            EXPECT_EQ(menu->items[i].state, c.entries[i].state) << i;
            if (c.entries[i].state & MF_SEPARATOR)
                continue;
            const uint8_t letter = user::menu_item_mnemonic(menu->items[i]);
            EXPECT_NE(letter, 0) << menu->items[i].text;
            // The insert reports false for a letter already in the set, so two entries sharing a
            // mnemonic fail here.
            EXPECT_TRUE(mnemonics.insert(letter).second) << menu->items[i].text;
        }
        DestroyWindow(w);
    }
}
