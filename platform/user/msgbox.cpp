// MessageBox: a modal dialog the platform builds in the system font from the text, the
// caption, an icon and a row of buttons, sized to what it shows.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "platform/kernel/module_image.h"
#include "dialog.h"
#include "gdi_view.h"
#include "geometry.h"
#include "icons.h"
#include "state.h"

namespace user {

namespace {

constexpr int16_t kIconId = 0x7FF0;
constexpr int16_t kTextId = -1;

// The fields of a MessageBox type: the buttons, the icon and which button is the default.
constexpr UINT kButtonsBits = 0x000F;
constexpr UINT kIconBits = 0x00F0;
constexpr UINT kDefaultBits = 0x0F00;
constexpr int kDefaultShift = 8;

// A type with values these fields do not have, or with MB_TASKMODAL (the task's windows
// disabled without an owner), asks for what the box does not do yet.
bool known_type(UINT type)
{
    if (kernel::unknown_flags("MessageBox", type, kButtonsBits | kIconBits | kDefaultBits | MB_SYSTEMMODAL))
        return false;
    if ((type & kButtonsBits) <= MB_RETRYCANCEL && (type & kIconBits) <= MB_ICONASTERISK &&
        (type & kDefaultBits) <= MB_DEFBUTTON3)
        return true;
    kernel::fixme("MessageBox: type " + kernel::flags_text(type) + " not supported");
    return false;
}

struct ButtonDef {
    int id;
    const char* text;   // German, as the rest of the system
};

std::vector<ButtonDef> buttons_for(UINT type)
{
    switch (type & kButtonsBits) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abbrechen"}, {IDRETRY, "&Wiederholen"}, {IDIGNORE, "&Ignorieren"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}, {IDCANCEL, "Abbrechen"}};
    case MB_YESNO: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Wiederholen"}, {IDCANCEL, "Abbrechen"}};
    }
    return {{IDOK, "OK"}};
}

WORD icon_for(UINT type)
{
    switch (type & kIconBits) {
    case MB_ICONHAND: return IDI_HAND_ID;
    case MB_ICONQUESTION: return IDI_QUESTION_ID;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION_ID;
    case MB_ICONASTERISK: return IDI_ASTERISK_ID;
    }
    return 0;
}

}  // namespace

struct MessageBoxContext {
    std::vector<ButtonDef> buttons;
    int default_id = IDOK;
    HICON icon = 0;
};

namespace {

std::map<HWND, MessageBoxContext*>& contexts() { return state().message_boxes; }

bool has_button(const MessageBoxContext& c, int id)
{
    return std::any_of(c.buttons.begin(), c.buttons.end(), [id](const ButtonDef& b) { return b.id == id; });
}

// What Esc and Close answer: Cancel where there is one, OK in a box with OK alone. 0: the box
// cannot be cancelled (Yes and No, Abort, Retry and Ignore), so its Close is greyed.
int cancel_answer(const MessageBoxContext& c)
{
    if (has_button(c, IDCANCEL))
        return IDCANCEL;
    return c.buttons.size() == 1 && c.buttons[0].id == IDOK ? IDOK : 0;
}

BOOL CALLBACK message_box_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        MessageBoxContext* c = FarPtr<MessageBoxContext>(lParam);
        contexts()[dlg] = c;
        if (c->icon)
            SendDlgItemMessage(dlg, kIconId, STM_SETICON, c->icon, 0);
        SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(c->default_id), 0);
        dialog_set_focus(dlg, GetDlgItem(dlg, c->default_id), SelectText::Keep);
        if (!cancel_answer(*c))
            EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        return FALSE;
    }
    case WM_COMMAND: {
        auto it = contexts().find(dlg);
        if (it == contexts().end())
            return TRUE;
        const int id = static_cast<int>(wParam);
        if (has_button(*it->second, id))
            EndDialog(dlg, id);
        else if (id == IDCANCEL && cancel_answer(*it->second))
            EndDialog(dlg, cancel_answer(*it->second));
        return TRUE;
    }
    case WM_NCDESTROY:
        // The context lives on MessageBox's stack: no entry may outlast the box, whichever way
        // it went.
        contexts().erase(dlg);
        return FALSE;
    }
    return FALSE;
}

int ceil_div(int a, int b) { return (a + b - 1) / b; }

kernel::DialogTemplate build(const std::string& text, const std::string& caption, UINT type, const MessageBoxContext& c)
{
    const gdi::Font& f = gdi::system_font();
    const int bx = f.metrics().tmAveCharWidth, by = f.metrics().tmHeight;
    const gdi::Rect screen = screen_bounds();
    const int margin = 12;
    const int icon_w = c.icon ? kIconSize + margin : 0;
    const int max_text = std::max(100, screen.width() * 5 / 8 - icon_w - 2 * margin);

    const gdi::TextLayout l = gdi::layout_text(f, text, max_text, 0, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    const int text_w = std::max(l.width, 1);
    const int text_h = text.empty() ? by : l.height;

    int button_w = 64;
    for (const ButtonDef& b : c.buttons)
        button_w = std::max(button_w, f.text_width(gdi::strip_prefixes(b.text).text) + 2 * bx);
    const int button_h = by + 10;
    const int gap = 12;
    const int n = static_cast<int>(c.buttons.size());
    const int row_w = n * button_w + (n - 1) * gap;

    const int body_h = std::max(c.icon ? kIconSize : 0, text_h);
    const int caption_w = f.text_width(caption) + 3 * by;   // room for the system-menu box
    const int client_w = std::max({icon_w + text_w + 2 * margin, row_w + 2 * margin, caption_w});
    const int client_h = margin + body_h + margin + button_h + margin;

    auto du_x = [bx](int px) { return static_cast<int16_t>(ceil_div(px * 4, bx)); };
    auto du_y = [by](int px) { return static_cast<int16_t>(ceil_div(px * 8, by)); };
    kernel::DialogTemplate tpl;
    tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE |
                ((type & (MB_SYSTEMMODAL)) ? DS_SYSMODAL : 0);
    tpl.x = tpl.y = 0;
    tpl.cx = du_x(client_w);
    tpl.cy = du_y(client_h);
    tpl.caption = caption;
    if (c.icon)
        tpl.items.push_back({du_x(margin), du_y(margin), du_x(kIconSize), du_y(kIconSize), kIconId,
                             WS_CHILD | WS_VISIBLE | SS_ICON, 0, "STATIC", ""});
    const int text_top = margin + (body_h - text_h) / 2;
    tpl.items.push_back({du_x(margin + icon_w), du_y(text_top), du_x(text_w + 1), du_y(text_h), kTextId,
                         WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, "STATIC", text});
    int x = (client_w - row_w) / 2;
    const int y = margin + body_h + margin;
    bool first = true;
    for (const ButtonDef& b : c.buttons) {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (first ? WS_GROUP : 0) |
                            (b.id == c.default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        tpl.items.push_back({static_cast<int16_t>(x * 4 / bx), du_y(y), static_cast<int16_t>(button_w * 4 / bx),
                             static_cast<int16_t>(button_h * 8 / by), static_cast<int16_t>(b.id), style, 0, "BUTTON", b.text});
        x += button_w + gap;
        first = false;
    }
    return tpl;
}

}  // namespace

}  // namespace user

int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    kernel::ApiCall call("MessageBox", kernel::Hnd{owner}, kernel::Str{text}, kernel::Str{caption}, kernel::Hex{type});
    if (call.fail() || !user::known_type(type))
        return call.ret(0);
    if (owner && !IsWindow(owner))
        return call.ret(0);
    user::MessageBoxContext ctx;
    ctx.buttons = user::buttons_for(type);
    const size_t def = std::min<size_t>((type & user::kDefaultBits) >> user::kDefaultShift, ctx.buttons.size() - 1);
    ctx.default_id = ctx.buttons[def].id;
    if (const WORD icon = user::icon_for(type))
        ctx.icon = user::standard_icon(icon);
    // Without a caption the box says what Windows says, in the system's language.
    const std::string title = caption ? caption : "Fehler";
    const kernel::DialogTemplate tpl = user::build(text ? text : "", title, type, ctx);
    user::DialogOptions options;
    options.init_param = FarFromPtr(&ctx);
    options.module_proc = false;
    options.centre = true;
    options.modal = true;
    options.message_box = true;
    const HWND dlg = user::create_dialog(0, tpl, owner, &user::message_box_proc, options);
    if (!dlg)
        return call.ret(0);
    return call.ret(user::run_modal(dlg, owner));
}
