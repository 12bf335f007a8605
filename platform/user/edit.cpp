// The EDIT class, single-line: typing, caret keys, Shift selection, mouse placement, length
// limit, refusing what no longer fits without ES_AUTOHSCROLL, password masking, notifications.
#include <algorithm>
#include <string>

#include "caret.h"
#include "class.h"
#include "platform/base/ascii.h"
#include "colours.h"
#include "control_colour.h"
#include "control_common.h"
#include "controls.h"
#include "focus.h"
#include "painter.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

// Also the limit that EM_LIMITTEXT with 0 brings back.
constexpr size_t kDefaultLimit = 30000;
constexpr int kMargin = 1;   // pixels between the client edge and the text

// The state of one field. Both anchor and caret are positions between characters, from 0 to
// text.size(), and either may be the larger; equal means no selection. The text is kept unmasked,
// and the mask enters only when it is measured or drawn.
struct EditData : WindowData {
    std::string text;     // Windows-1252
    size_t anchor = 0;    // the selection runs from anchor to caret
    size_t caret = 0;
    // Applies to what is typed or inserted; WM_SETTEXT and the creation text may exceed it.
    size_t limit = kDefaultLimit;
    size_t scroll = 0;    // first character shown
    bool focused = false;
    // True from a button press to its release, while mouse moves extend the selection.
    bool tracking = false;
    bool modified = false;
    char mask = '*';      // ES_PASSWORD shows this for every character
    HFONT font = 0;
};

EditData* data_of(HWND hwnd) { return window_data<EditData>(hwnd); }

DWORD style_of(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w ? w->style : 0;
}

// The masked string has the same length as the text, so a position in one is valid in the other.
// Widths must be measured on this string, or the caret would not line up with what is drawn.
std::string shown(const std::string& text, char mask, DWORD style)
{
    return (style & ES_PASSWORD) ? std::string(text.size(), mask) : text;
}
std::string shown(const EditData& e, DWORD style) { return shown(e.text, e.mask, style); }

int text_width(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Never negative, even for a field narrower than its two margins.
    return std::max(0, rc.right - rc.left - 2 * kMargin);
}

size_t sel_lo(const EditData& e) { return std::min(e.anchor, e.caret); }
size_t sel_hi(const EditData& e) { return std::max(e.anchor, e.caret); }

// No erasing is asked for, since paint fills the background itself.
void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The text's top row: centred in the field.
int text_top(HWND hwnd, const gdi::Font& f)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return (rc.bottom - rc.top - f.metrics().tmHeight) / 2;
}

// The system caret follows the insertion point while the field has the focus.
void place_caret(HWND hwnd, const EditData& e)
{
    if (!e.focused)
        return;
    const gdi::Font& f = font_of(e.font);
    const std::string s = shown(e, style_of(hwnd));
    const size_t from = std::min(e.scroll, s.size());
    // Measures from the first shown character to the caret. A caret left of that point gives
    // length 0 instead of an unsigned wrap to a huge one.
    const int x = kMargin + f.text_width(std::string_view(s).substr(from, std::max(e.caret, from) - from));
    SetCaretPos(x, text_top(hwnd, f));
}

// Keeps the caret in view when the field scrolls; a field that does not scroll always starts
// at its first character.
void scroll_to_caret(HWND hwnd, EditData& e)
{
    if (!(style_of(hwnd) & ES_AUTOHSCROLL)) {
        e.scroll = 0;
        return;
    }
    const gdi::Font& f = font_of(e.font);
    const std::string s = shown(e, style_of(hwnd));
    const int width = text_width(hwnd);
    // A caret left of the view becomes the first character shown. One too far right moves the view
    // a character at a time until the gap fits: with 8-pixel characters, a width of 40 and the
    // caret at 7, the 56 pixels shrink to 40 at scroll 2.
    if (e.caret < e.scroll)
        e.scroll = e.caret;
    while (e.scroll < e.caret && f.text_width(std::string_view(s).substr(e.scroll, e.caret - e.scroll)) > width)
        ++e.scroll;
}

// Runs after every edit made through replace_selection. The order carries meaning: EN_UPDATE tells
// the parent before the redraw is requested, EN_CHANGE after it. set_text sends the same pair but
// leaves modified false.
void changed(HWND hwnd, EditData& e)
{
    e.modified = true;
    scroll_to_caret(hwnd, e);
    notify_parent(hwnd, EN_UPDATE);
    redraw(hwnd);
    place_caret(hwnd, e);
    notify_parent(hwnd, EN_CHANGE);
}

// Replaces the selection with text as far as the limit and, for a field that does not
// scroll, its width allow; EN_MAXTEXT when something had to be left out.
void replace_selection(HWND hwnd, EditData& e, std::string text)
{
    const DWORD style = style_of(hwnd);
    if (style & ES_UPPERCASE)
        AnsiUpper(text.data());
    else if (style & ES_LOWERCASE)
        AnsiLower(text.data());
    const size_t lo = sel_lo(e), hi = sel_hi(e);
    // Room counts the selected characters as already gone: a limit of 10, 8 characters and 3 of
    // them selected leave 5. Text set beyond the limit would make the unsigned subtraction wrap,
    // so that case gives 0.
    const size_t room = e.limit > e.text.size() - (hi - lo) ? e.limit - (e.text.size() - (hi - lo)) : 0;
    bool cut = false;
    if (text.size() > room) {
        text.resize(room);
        cut = true;
    }
    if (!(style & ES_AUTOHSCROLL)) {
        const gdi::Font& f = font_of(e.font);
        const int width = text_width(hwnd);
        while (!text.empty()) {
            // Measures the whole resulting line, masked if need be, and drops characters from the
            // end of the new text until it fits; the text already in the field is not shortened.
            if (f.text_width(shown(e.text.substr(0, lo) + text + e.text.substr(hi), e.mask, style)) <= width)
                break;
            text.pop_back();
            cut = true;
        }
    }
    if (cut)
        MessageBeep(0);
    // Nothing to insert and nothing to remove: the text stays as it is, so neither EN_CHANGE nor
    // the modified flag may follow.
    if (text.empty() && lo == hi) {
        if (cut)
            notify_parent(hwnd, EN_MAXTEXT);
        return;
    }
    e.text = e.text.substr(0, lo) + text + e.text.substr(hi);
    // The caret ends up behind the inserted text with no selection left.
    e.anchor = e.caret = lo + text.size();
    if (cut)
        notify_parent(hwnd, EN_MAXTEXT);
    changed(hwnd, e);
}

// Whether a caret move takes the selection along (Shift) or leaves none behind.
enum class Selection : uint8_t { Collapse, Extend };

Selection extend_if(bool shift) { return shift ? Selection::Extend : Selection::Collapse; }

// Every caret move comes through here, so clamping to the text length in this place covers keys,
// mouse and EM_SETSEL alike. Extend leaves anchor alone, which is what makes the selection grow or
// shrink.
void move_caret(HWND hwnd, EditData& e, size_t to, Selection selection)
{
    to = std::min(to, e.text.size());
    e.caret = to;
    if (selection == Selection::Collapse)
        e.anchor = to;
    scroll_to_caret(hwnd, e);
    redraw(hwnd);
    place_caret(hwnd, e);
}

// Turns a client x into the nearest gap between characters. An 8-pixel character drawn from x = 1
// splits at 5: x = 4 puts the caret before it, x = 5 after it. Left of the text gives the first
// shown position, right of it the end.
size_t char_at(HWND hwnd, const EditData& e, int x)
{
    const gdi::Font& f = font_of(e.font);
    const std::string s = shown(e, style_of(hwnd));
    int pen = kMargin;
    for (size_t i = e.scroll; i < s.size(); ++i) {
        const int w = f.char_width(static_cast<uint8_t>(s[i]));
        if (x < pen + w / 2)
            return i;
        pen += w;
    }
    return s.size();
}

void paint(HWND hwnd, const EditData& e)
{
    paint_window(hwnd, [&](Painter& p, const gdi::Rect& r, HDC hdc) {
        const DWORD style = style_of(hwnd);
        const bool enabled = IsWindowEnabled(hwnd) != 0;
        const ControlColours colours = control_colours(hwnd, hdc, CTLCOLOR_EDIT);
        fill_with(hdc, r, colours.brush);
        const gdi::Font& f = font_of(e.font);
        const std::string s = shown(e, style);
        const std::string_view visible = std::string_view(s).substr(std::min(e.scroll, s.size()));
        const int y = text_top(hwnd, f);
        const COLORREF ink = enabled ? colours.text : sys_colour(COLOR_GRAYTEXT);
        const size_t lo = sel_lo(e), hi = sel_hi(e);
        // Without the focus the selection is kept but not drawn, unless ES_NOHIDESEL asks for it.
        const bool show_sel = (e.focused || (style & ES_NOHIDESEL)) && lo != hi;
        int x = kMargin;
        for (size_t i = 0; i < visible.size(); ++i) {
            // The selection counts from the start of the text, the loop from the first character
            // shown; scroll is the difference.
            const size_t at = e.scroll + i;
            const char ch[1] = {visible[i]};
            const int w = f.char_width(static_cast<uint8_t>(visible[i]));
            if (show_sel && at >= lo && at < hi) {
                p.fill({x, y, x + w, y + f.metrics().tmHeight}, sys_colour(COLOR_HIGHLIGHT));
                p.text(x, y, f, std::string_view(ch, 1), sys_colour(COLOR_HIGHLIGHTTEXT));
            } else {
                if (colours.opaque)
                    p.fill({x, y, x + w, y + f.metrics().tmHeight}, colours.bk);
                p.text(x, y, f, std::string_view(ch, 1), ink);
            }
            x += w;
        }
    });
}

// Skips blanks to the left, then the word before them. In "one two", 7 goes to 4, and 4 goes to 0.
size_t word_start(const std::string& s, size_t pos)
{
    while (pos > 0 && s[pos - 1] == ' ')
        --pos;
    while (pos > 0 && s[pos - 1] != ' ')
        --pos;
    return pos;
}

// Goes past the rest of the word and the blanks after it, to the start of the next word: in "one
// two", 0 goes to 4, and 4 to the end at 7.
size_t word_end(const std::string& s, size_t pos)
{
    while (pos < s.size() && s[pos] != ' ')
        ++pos;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    return pos;
}

void key_down(HWND hwnd, EditData& e, WPARAM vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const Selection selection = extend_if(shift);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_LEFT:
        // Without Shift an arrow first drops the selection and stops at its edge on that side; it
        // moves no further on that press, even with Ctrl.
        if (!shift && sel_lo(e) != sel_hi(e))
            move_caret(hwnd, e, sel_lo(e), Selection::Collapse);
        else if (e.caret > 0)
            move_caret(hwnd, e, ctrl ? word_start(e.text, e.caret) : e.caret - 1, selection);
        break;
    case VK_RIGHT:
        if (!shift && sel_lo(e) != sel_hi(e))
            move_caret(hwnd, e, sel_hi(e), Selection::Collapse);
        else if (e.caret < e.text.size())
            move_caret(hwnd, e, ctrl ? word_end(e.text, e.caret) : e.caret + 1, selection);
        break;
    case VK_HOME: move_caret(hwnd, e, 0, selection); break;
    case VK_END: move_caret(hwnd, e, e.text.size(), selection); break;
    case VK_DELETE:
        if (style_of(hwnd) & ES_READONLY)
            break;
        if (sel_lo(e) == sel_hi(e)) {
            if (e.caret >= e.text.size())
                break;
            // With nothing selected, Delete selects the next character, so that replacing the
            // selection with nothing removes it. Backspace does the same to the previous one in
            // char_typed.
            e.anchor = e.caret + 1;
        }
        replace_selection(hwnd, e, {});
        break;
    }
}

void char_typed(HWND hwnd, EditData& e, uint8_t ch)
{
    if (style_of(hwnd) & ES_READONLY)
        return;
    if (ch == '\b') {
        if (sel_lo(e) == sel_hi(e)) {
            if (e.caret == 0)
                return;
            e.anchor = e.caret - 1;
        }
        replace_selection(hwnd, e, {});
        return;
    }
    // Control characters never become text. Ctrl with a letter arrives here as such a code, for
    // instance 3 for Ctrl+C.
    if (ch < 0x20 || ch == 0x7F)
        return;
    replace_selection(hwnd, e, std::string(1, static_cast<char>(ch)));
}

// Replaces everything without applying the length limit, the width check or the case styles. Caret
// and scroll return to 0, so no position can point past a shorter text.
LRESULT set_text(HWND hwnd, EditData& e, LPCSTR text)
{
    e.text = text ? text : "";
    e.anchor = e.caret = 0;
    e.scroll = 0;
    e.modified = false;
    notify_parent(hwnd, EN_UPDATE);
    redraw(hwnd);
    place_caret(hwnd, e);
    notify_parent(hwnd, EN_CHANGE);
    return TRUE;
}

void on_create(EditData& e, LPARAM lParam)
{
    // Sets the text directly: no notification goes out while the window is still being created. A
    // window created without a name starts empty.
    const auto* cs = FarPtr<const CREATESTRUCT>(lParam);
    e.text = (cs && cs->lpszName) ? cs->lpszName : "";
}

// After a key or a click the caret is on, whatever its blink was.
void show_caret_now(const EditData& e)
{
    if (e.focused)
        caret_show_now();
}

// One pixel wide, the font's height, shown where the insertion point is.
void make_caret(HWND hwnd, const EditData& e)
{
    // A new caret starts hidden, so it is put in place first and shown last.
    CreateCaret(hwnd, 0, 1, font_of(e.font).metrics().tmHeight);
    place_caret(hwnd, e);
    ShowCaret(hwnd);
}

// The flag has to be set before make_caret, because place_caret does nothing for a field without
// the focus. The redraw is needed both ways, since the selection appears and disappears with the
// focus.
void on_focus(HWND hwnd, EditData& e, WORD notification)
{
    e.focused = notification == EN_SETFOCUS;
    if (e.focused)
        make_caret(hwnd, e);
    else
        DestroyCaret();
    redraw(hwnd);
    notify_parent(hwnd, notification);
}

// The coordinate is signed: with the mouse captured, a point left of the field arrives as a
// negative number, 0xFFFB meaning -5 and not 65531.
int mouse_x(LPARAM lParam) { return static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))); }

// A press puts the caret where it points (Shift: extends the selection) and follows the mouse.
void on_press(HWND hwnd, EditData& e, WPARAM keys, LPARAM lParam)
{
    // Focus comes first, so that the caret exists by the time move_caret places it.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    move_caret(hwnd, e, char_at(hwnd, e, mouse_x(lParam)), extend_if((keys & MK_SHIFT) != 0));
    // Capture keeps the moves and the release coming when the mouse leaves the field.
    SetCapture(hwnd);
    e.tracking = true;
}

void on_release(EditData& e)
{
    // A release without a press in this field is ignored, so a capture it did not take is not
    // given up.
    if (!e.tracking)
        return;
    e.tracking = false;
    ReleaseCapture();
}

// Win16 form: the start in the low word, the end in the high word; past the end means the end.
void set_selection(HWND hwnd, EditData& e, LPARAM lParam)
{
    const size_t start = std::min<size_t>(LOWORD(static_cast<DWORD>(lParam)), e.text.size());
    const size_t end = std::min<size_t>(HIWORD(static_cast<DWORD>(lParam)), e.text.size());
    // The anchor is set by hand and only the caret goes through move_caret. For a text of 5
    // characters, 0 and 0x7FFF become 0 and 5. A start beyond the end is allowed, as sel_lo and
    // sel_hi sort the two.
    e.anchor = start;
    move_caret(hwnd, e, end, Selection::Extend);
}

}  // namespace

// Goes by class name and style alone, so it can be asked about a window of any class.
bool is_password_edit(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w && w->cls && base::ascii_equal_nocase(w->cls->name, "EDIT") && (w->style & ES_PASSWORD);
}

bool is_secret_keystroke(const MSG& m)
{
    // The range takes in key presses and releases, characters and dead characters, and their Alt
    // forms.
    if (m.message < WM_KEYDOWN || m.message > WM_SYSDEADCHAR)
        return false;
    if (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE || m.wParam == VK_TAB)
        return false;   // as keys and as the characters they make, which have the same numbers
    const bool character = m.message == WM_CHAR || m.message == WM_DEADCHAR || m.message == WM_SYSCHAR ||
                           m.message == WM_SYSDEADCHAR;
    // A key counts by the window it is addressed to. A character also counts when the focus is in
    // a password field, whichever window the message names.
    return is_password_edit(m.hwnd) || (character && is_password_edit(focus_window()));
}

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    EditData* e = data_of(hwnd);
    // Messages that arrive before the field has its data get the default treatment.
    if (!e)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: on_create(*e, lParam); return 0;
    case WM_PAINT: paint(hwnd, *e); return 0;
    case WM_ERASEBKGND: return 1;   // WM_PAINT covers every pixel
    // Letters and arrows stay with the field, so they act neither as mnemonics nor as group moves.
    // Tab, Enter and Esc are not claimed and remain the dialog's. DLGC_HASSETSEL lets
    // dialog_set_focus select the text.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
        e->font = static_cast<HFONT>(wParam);
        // The caret is as tall as the font, so a focused field needs a new one.
        if (e->focused)
            make_caret(hwnd, *e);
        if (lParam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT: return e->font;
    case WM_SETTEXT: return set_text(hwnd, *e, FarPtr<const char>(lParam));
    case WM_GETTEXT: return static_cast<LRESULT>(copy_text(e->text, FarPtr<char>(lParam), wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e->text.size());
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_SETFOCUS: on_focus(hwnd, *e, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: on_focus(hwnd, *e, EN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        on_press(hwnd, *e, wParam, lParam);
        show_caret_now(*e);
        return 0;
    case WM_MOUSEMOVE:
        if (e->tracking)
            move_caret(hwnd, *e, char_at(hwnd, *e, mouse_x(lParam)), Selection::Extend);
        return 0;
    case WM_LBUTTONUP: on_release(*e); return 0;
    case WM_KEYDOWN:
        key_down(hwnd, *e, wParam);
        show_caret_now(*e);
        return 0;
    case WM_CHAR:
        char_typed(hwnd, *e, static_cast<uint8_t>(wParam));
        show_caret_now(*e);
        return 0;
    case EM_GETSEL: return MAKELONG(static_cast<WORD>(sel_lo(*e)), static_cast<WORD>(sel_hi(*e)));
    case EM_SETSEL: set_selection(hwnd, *e, lParam); return TRUE;
    case EM_REPLACESEL:
        replace_selection(hwnd, *e, FarPtr<const char>(lParam) ? FarPtr<const char>(lParam) : "");
        return 0;
    // Text already longer than the new limit is not cut; it only leaves no room for more.
    case EM_LIMITTEXT: e->limit = wParam ? static_cast<size_t>(wParam) : kDefaultLimit; return 0;
    case EM_GETMODIFY: return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY: e->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH: return static_cast<LRESULT>(e->text.size() - (sel_hi(*e) - sel_lo(*e)));
    case EM_SETPASSWORDCHAR:
        e->mask = static_cast<char>(wParam ? wParam : '*');
        redraw(hwnd);
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<uint8_t>(e->mask);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace user
