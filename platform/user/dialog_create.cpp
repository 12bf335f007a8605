// Building a dialog from its template: the window in dialog units of its font, the controls,
// the font they share, WM_INITDIALOG and the first focus.
#include <algorithm>

#include "platform/base/ascii.h"
#include "platform/kernel/module_image.h"
#include "controls.h"
#include "dialog.h"
#include "gdi_view.h"
#include "geometry.h"
#include "nonclient.h"
#include "text.h"
#include "window.h"

namespace user {

namespace {

// Frame widths a window of this style has around its client area.
gdi::Rect frame_insets(DWORD style, DWORD ex_style)
{
    const gdi::Rect probe{0, 0, 1000, 1000};
    const gdi::Rect c = client_from_window(style, ex_style, probe);
    return {c.left, c.top, probe.right - c.right, probe.bottom - c.bottom};
}

int du_to_px(int du, int base, int per) { return du * base / per; }

}  // namespace

DialogData* dialog_data(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w ? dynamic_cast<DialogData*>(w->data.get()) : nullptr;
}

// The width the dialog manager works with for a dialog's own font: the mean width of the 52
// letters, rounded, as Windows computes it for fonts other than the system font.
int dialog_base_x(const gdi::Font& font)
{
    static constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return (font.text_width(kLetters) / 26 + 1) / 2;
}

int system_base_x() { return gdi::system_font().metrics().tmAveCharWidth; }
int system_base_y() { return gdi::system_font().metrics().tmHeight; }

HWND create_dialog(HINSTANCE instance, const kernel::DialogTemplate& tpl, HWND owner, DLGPROC proc,
                   const DialogOptions& options)
{
    HFONT font = 0;
    const gdi::Font* metrics_font = &gdi::system_font();
    if (tpl.point_size) {
        const LOGFONT lf = gdi::logfont_for_points(tpl.font_name, tpl.point_size);
        font = CreateFontIndirect(&lf);
        if (!font)
            return 0;
        metrics_font = &gdi::realize_font(lf);
    }
    const int bx = tpl.point_size ? dialog_base_x(*metrics_font) : system_base_x();
    const int by = metrics_font->metrics().tmHeight;

    DWORD style = tpl.style & ~WS_VISIBLE;
    DWORD ex_style = tpl.ex_style;
    if (tpl.style & DS_MODALFRAME)
        ex_style |= WS_EX_DLGMODALFRAME;
    if (tpl.style & DS_SYSMODAL)
        ex_style |= WS_EX_TOPMOST;

    // The template gives the client area; the frame goes round it. Positions count from the
    // owner's client corner unless the template asks for screen coordinates.
    const gdi::Rect in = frame_insets(style, ex_style);
    gdi::Rect client{du_to_px(tpl.x, bx, 4), du_to_px(tpl.y, by, 8), 0, 0};
    client.right = client.left + du_to_px(tpl.cx, bx, 4);
    client.bottom = client.top + du_to_px(tpl.cy, by, 8);
    if (owner && !(tpl.style & DS_ABSALIGN) && !(style & WS_CHILD)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        client = client.offset(origin.x, origin.y);
    }
    gdi::Rect r{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
    const gdi::Rect screen = screen_bounds();
    if (options.centre)
        r = r.offset((screen.width() - r.width()) / 2 - r.left, (screen.height() - r.height()) / 2 - r.top);
    else if (!(style & WS_CHILD)) {
        // Kept on the screen, as Windows moves a dialog that would stand off its edge.
        r = r.offset(std::min(0, screen.right - r.right), std::min(0, screen.bottom - r.bottom));
        r = r.offset(std::max(0, screen.left - r.left), std::max(0, screen.top - r.top));
    }

    const std::string cls = tpl.class_name.empty() ? std::string(kDialogClass) : tpl.class_name;
    const HWND dlg = CreateWindowEx(ex_style, cls.c_str(), tpl.caption.c_str(), style, r.left, r.top, r.width(),
                                    r.height(), owner, 0, instance, nullptr);
    if (!dlg) {
        if (font)
            DeleteObject(font);
        return 0;
    }
    Window* w = find_window(dlg);
    auto data = std::make_unique<DialogData>();
    data->proc = proc;
    data->module_proc = options.module_proc;
    data->modal = options.modal;
    data->message_box = options.message_box;
    data->font = font;
    data->owns_font = font != 0;
    data->base_x = bx;
    data->base_y = by;
    w->data = std::move(data);
    if (font)
        SendMessage(dlg, WM_SETFONT, font, 0);

    for (const kernel::DialogItemTemplate& item : tpl.items) {
        const DWORD item_style = (item.style | WS_CHILD) & ~WS_POPUP;
        const int x = du_to_px(item.x, bx, 4), y = du_to_px(item.y, by, 8);
        const int cx = du_to_px(item.cx, bx, 4), cy = du_to_px(item.cy, by, 8);
        const HWND ctl = CreateWindowEx(item.ex_style | WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), item.text.c_str(),
                                        item_style, x, y, cx, cy, dlg, static_cast<HMENU>(item.id), instance, nullptr);
        if (!ctl) {
            DestroyWindow(dlg);
            return 0;
        }
        if (font)
            SendMessage(ctl, WM_SETFONT, font, 0);
        DialogData* d = dialog_data(dlg);
        if (d && d->def_id == 0 && base::ascii_equal_nocase(item.class_name, "BUTTON") && button_kind(item.style) == BS_DEFPUSHBUTTON)
            d->def_id = static_cast<UINT>(item.id);
    }

    const HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    BOOL set_focus = TRUE;
    if (const DialogData* d = dialog_data(dlg); d && d->proc)
        set_focus = call_dialog_proc(*d, dlg, WM_INITDIALOG, first, options.init_param);
    if (!IsWindow(dlg))
        return 0;
    DialogData* d = dialog_data(dlg);
    if (set_focus && first)
        dialog_set_focus(dlg, first, SelectText::All);
    else if (d) {
        const HWND f = GetFocus();
        if (f && IsChild(dlg, f))
            d->focus = f;
    }
    if ((tpl.style & WS_VISIBLE) && d && !d->ended)
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

}  // namespace user
