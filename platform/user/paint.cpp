// Painting: visible regions, update regions, WM_PAINT and WM_ERASEBKGND, and the DCs USER hands out.
#include <algorithm>

#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/api_call.h"
#include "state.h"

namespace user {

namespace {

std::vector<UserDc>& dcs() { return state().dcs; }

bool same_surface(const Window& a, const Window& b) { return surface_for(a) == surface_for(b); }

gdi::Region region_of(const Window& w, bool client_only, bool clip_own_children)
{
    if (!is_visible(w))
        return {};
    const gdi::Surface* surface = surface_for(w);
    if (!surface)
        return {};
    gdi::Region rgn((client_only ? w.client_rect : w.window_rect).intersected(surface->bounds()));
    if (clip_own_children)
        for (HWND h : w.children)
            if (Window* c = find_window(h); c && (c->style & WS_VISIBLE) && same_surface(*c, w))
                rgn.subtract(c->window_rect);
    for (const Window* cur = &w; !is_desktop(*cur) && !rgn.empty();) {
        const Window* p = parent_of(*cur);
        if (!p)
            break;
        if (!is_desktop(*p))
            rgn.intersect(p->client_rect);
        // Top-levels always hide one another; child windows only with WS_CLIPSIBLINGS, so a
        // group box does not hide the controls inside it.
        if (is_desktop(*p) || (cur->style & WS_CLIPSIBLINGS)) {
            for (HWND h : p->children) {
                if (h == cur->hwnd)
                    break;
                if (Window* s = find_window(h); s && (s->style & WS_VISIBLE) && same_surface(*s, *cur))
                    rgn.subtract(s->window_rect);
            }
        }
        cur = p;
    }
    return rgn;
}

gdi::Region dc_region(const UserDc& d)
{
    if (!d.hwnd)
        return gdi::Region(screen_bounds());
    Window* w = find_window(d.hwnd);
    if (!w)
        return {};
    gdi::Region rgn = d.whole_window ? region_of(*w, false, (w->style & WS_CLIPCHILDREN) != 0)
                                     : visible_region(*w, true);
    if (d.paint)
        rgn.intersect(d.paint_area);
    return rgn;
}

gdi::Point dc_origin(const UserDc& d)
{
    Window* w = find_window(d.hwnd);
    if (!w)
        return {};
    const gdi::Rect& r = d.whole_window ? w->window_rect : w->client_rect;
    return {r.left, r.top};
}

HDC make_dc(HWND hwnd, bool whole_window, const gdi::Region* paint_area)
{
    gdi::Surface* surface = nullptr;
    if (hwnd) {
        Window* w = find_window(hwnd);
        if (!w)
            return 0;
        surface = surface_for(*w);
    } else if (display::Display* d = display::current()) {
        surface = &d->screen();
    }
    if (!surface)
        return 0;
    UserDc d;
    d.hwnd = hwnd;
    d.whole_window = whole_window;
    if (paint_area) {
        d.paint = true;
        d.paint_area = *paint_area;
    }
    d.hdc = gdi::create_dc(surface, dc_origin(d), dc_region(d), hwnd);
    if (!d.hdc)
        return 0;
    dcs().push_back(std::move(d));
    return dcs().back().hdc;
}

bool release_dc(HDC hdc, bool paint)
{
    auto it = std::find_if(dcs().begin(), dcs().end(), [&](const UserDc& d) { return d.hdc == hdc; });
    if (it == dcs().end() || it->paint != paint)
        return false;
    gdi::delete_dc(hdc);
    dcs().erase(it);
    return true;
}

// WM_ERASEBKGND now for what is owed, on a DC clipped to the update region.
void erase_now(Window& w)
{
    if (!w.erase_owed)
        return;
    w.erase_owed = false;
    gdi::Region area = w.update;
    if (HDC hdc = make_dc(w.hwnd, false, &area)) {
        send(w, WM_ERASEBKGND, hdc, 0);
        release_dc(hdc, true);
    }
}

void paint_frame_now(Window& w)
{
    if (!w.frame_owed)
        return;
    w.frame_owed = false;
    if (is_visible(w))
        send(w, WM_NCPAINT, 1, 0);
}

std::vector<HWND> paint_order(HWND root_hwnd)
{
    std::vector<HWND> tree;
    if (Window* root = root_hwnd ? find_window(root_hwnd) : desktop())
        collect_tree(*root, tree);
    return tree;
}

gdi::Region client_area(const Window& w, LPCRECT rect)
{
    if (!rect)
        return gdi::Region(w.client_rect);
    gdi::Rect r = to_rect(*rect).offset(w.client_rect.left, w.client_rect.top);
    return gdi::Region(r.intersected(w.client_rect));
}

}  // namespace

gdi::Surface* surface_for(const Window&)
{
    // One screen for all: a per-top-level surface map would answer here.
    display::Display* d = display::current();
    return d ? &d->screen() : nullptr;
}

gdi::Region visible_region(const Window& w, bool client_only)
{
    return region_of(w, client_only, client_only ? (w.style & WS_CLIPCHILDREN) != 0 : false);
}

gdi::Region footprint(const Window& w) { return region_of(w, false, false); }

void invalidate(Window& w, const gdi::Region& screen_area, bool erase, bool frame, bool children)
{
    gdi::Region client = screen_area;
    client.intersect(visible_region(w, true));
    if (!client.empty()) {
        w.update.add(client);
        if (erase)
            w.erase_owed = true;
    }
    if (frame && w.window_rect != w.client_rect) {
        gdi::Region nc = screen_area;
        nc.intersect(footprint(w));
        nc.subtract(w.client_rect);
        if (!nc.empty())
            w.frame_owed = true;
    }
    // Without WS_CLIPCHILDREN the parent paints over its children, so they are repainted too.
    if (children || !(w.style & WS_CLIPCHILDREN))
        for (HWND h : w.children)
            if (Window* c = find_window(h))
                invalidate(*c, screen_area, erase, true, children);
}

void invalidate_screen(const gdi::Region& screen_area)
{
    if (!screen_area.empty())
        invalidate(*desktop(), screen_area, true, true, true);
}

void invalidate_all(Window& w) { invalidate(w, gdi::Region(w.window_rect), true, true, true); }

void validate(Window& w, const gdi::Region* screen_area)
{
    if (screen_area)
        w.update.subtract(*screen_area);
    else
        w.update.clear();
    if (w.update.empty())
        w.erase_owed = false;
}

bool needs_paint(const Window& w) { return !w.update.empty() && is_visible(w); }

Window* find_window_to_paint(HWND filter)
{
    // Frames are painted on the way, in paint order: a parent without WS_CLIPCHILDREN paints
    // over its children's frames, so a child's frame is drawn only after the parent's turn.
    for (HWND h : paint_order(filter)) {
        Window* w = find_window(h);
        if (!w)
            continue;
        if (needs_paint(*w))
            return w;   // its BeginPaint draws the frame first
        paint_frame_now(*w);
    }
    return nullptr;
}

void refresh_dcs()
{
    for (const UserDc& d : dcs())
        gdi::set_dc_visible(d.hdc, dc_origin(d), dc_region(d));
}

void release_window_dcs(HWND hwnd)
{
    for (auto it = dcs().begin(); it != dcs().end();) {
        if (it->hwnd == hwnd) {
            gdi::delete_dc(it->hdc);
            it = dcs().erase(it);
        } else {
            ++it;
        }
    }
}

ExposeGuard::ExposeGuard(Window& w) : m_hwnd(w.hwnd), m_before(footprint(w)) {}

ExposeGuard::~ExposeGuard()
{
    Window* w = find_window(m_hwnd);
    const gdi::Region after = w ? footprint(*w) : gdi::Region{};
    if (m_moved || !(after == m_before))
        note_layout_change();
    if (m_suppressed) {
        refresh_dcs();
        return;
    }
    // What the window no longer covers shows the windows below; what it newly shows is its own.
    gdi::Region exposed = m_before;
    exposed.subtract(after);
    if (w && m_moved) {
        invalidate_all(*w);
    } else {
        gdi::Region fresh = after;
        fresh.subtract(m_before);
        exposed.add(fresh);
    }
    invalidate_screen(exposed);
    refresh_dcs();
}

}  // namespace user

using namespace user;

HDC WINAPI GetDC(HWND hwnd)
{
    kernel::ApiCall call("GetDC", kernel::Hnd{hwnd});
    if (call.fail())
        return call.ret_handle(HDC(0));
    return call.ret_handle(make_dc(hwnd, false, nullptr));
}

HDC WINAPI GetWindowDC(HWND hwnd)
{
    kernel::ApiCall call("GetWindowDC", kernel::Hnd{hwnd});
    if (call.fail())
        return call.ret_handle(HDC(0));
    return call.ret_handle(make_dc(hwnd, hwnd != 0, nullptr));
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc)
{
    kernel::ApiCall call("ReleaseDC", kernel::Hnd{hwnd}, kernel::Hnd{hdc});
    auto it = std::find_if(dcs().begin(), dcs().end(), [&](const UserDc& d) { return d.hdc == hdc; });
    if (it == dcs().end() || it->hwnd != hwnd)
        return call.ret(0);
    return call.ret(release_dc(hdc, false) ? 1 : 0);
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    kernel::ApiCall call("BeginPaint", kernel::Hnd{hwnd}, kernel::Ptr{ps});
    if (call.fail())
        return call.ret_handle(HDC(0));
    Window* w = find_window(hwnd);
    if (!w || !ps)
        return call.ret_handle(HDC(0));
    if (w->frame_owed) {
        paint_frame_now(*w);
        w = find_window(hwnd);
        if (!w)
            return call.ret_handle(HDC(0));
    }
    gdi::Region area = w->update;
    area.intersect(w->client_rect);
    const bool erase = w->erase_owed;
    w->update.clear();
    w->erase_owed = false;
    *ps = PAINTSTRUCT{};
    const HDC hdc = make_dc(hwnd, false, &area);
    if (!hdc)
        return call.ret_handle(HDC(0));
    ps->hdc = hdc;
    ps->rcPaint = to_RECT(area.bounds().offset(-w->client_rect.left, -w->client_rect.top));
    if (erase)
        ps->fErase = send(*w, WM_ERASEBKGND, hdc, 0) == 0 ? TRUE : FALSE;
    call.out("rcPaint", std::to_string(ps->rcPaint.left) + "," + std::to_string(ps->rcPaint.top) + "," +
                            std::to_string(ps->rcPaint.right) + "," + std::to_string(ps->rcPaint.bottom));
    return call.ret_handle(hdc);
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    kernel::ApiCall call("EndPaint", kernel::Hnd{hwnd}, kernel::Ptr{ps});
    if (ps)
        release_dc(ps->hdc, true);
}

void WINAPI InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    kernel::ApiCall call("InvalidateRect", kernel::Hnd{hwnd}, kernel::Ptr{rect}, erase);
    if (!hwnd) {
        // As in 16-bit Windows: every window, the desktop included.
        gdi::Region area(rect ? to_rect(*rect) : screen_bounds());
        invalidate_screen(area);
        return;
    }
    Window* w = find_window(hwnd);
    if (!w)
        return;
    invalidate(*w, client_area(*w, rect), erase != FALSE, false, false);
}

void WINAPI ValidateRect(HWND hwnd, LPCRECT rect)
{
    kernel::ApiCall call("ValidateRect", kernel::Hnd{hwnd}, kernel::Ptr{rect});
    Window* w = find_window(hwnd);
    if (!w)
        return;
    if (rect) {
        gdi::Region area = client_area(*w, rect);
        validate(*w, &area);
    } else {
        validate(*w, nullptr);
    }
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    kernel::ApiCall call("GetUpdateRect", kernel::Hnd{hwnd}, erase);
    Window* w = find_window(hwnd);
    if (!w)
        return call.ret(FALSE);
    const gdi::Rect b = w->update.bounds();
    if (rect)
        *rect = w->update.empty() ? RECT{} : to_RECT(b.offset(-w->client_rect.left, -w->client_rect.top));
    if (w->update.empty())
        return call.ret(FALSE);
    if (erase)
        erase_now(*w);
    return call.ret(TRUE);
}

namespace {

void update_now(HWND hwnd)
{
    for (HWND h : paint_order(hwnd))
        if (Window* w = find_window(h)) {
            if (needs_paint(*w))
                send(*w, WM_PAINT, 0, 0);
            else
                paint_frame_now(*w);
        }
}

// What RDW_ERASENOW asks: frames and backgrounds owed, each window in paint order.
void erase_tree_now(HWND hwnd)
{
    for (HWND h : paint_order(hwnd))
        if (Window* w = find_window(h)) {
            paint_frame_now(*w);
            if (Window* alive = find_window(h))
                erase_now(*alive);
        }
}

}  // namespace

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    kernel::ApiCall call("UpdateWindow", kernel::Hnd{hwnd});
    if (!find_window(hwnd))
        return call.ret(FALSE);
    update_now(hwnd);
    return call.ret(TRUE);
}

BOOL WINAPI RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags)
{
    kernel::ApiCall call("RedrawWindow", kernel::Hnd{hwnd}, kernel::Ptr{rect}, kernel::Hnd{region},
                         kernel::Hex{flags});
    if (call.fail())
        return call.ret(FALSE);
    Window* w = hwnd ? find_window(hwnd) : desktop();
    if (!w)
        return call.ret(FALSE);
    if (region) {
        kernel::trace::note("RedrawWindow: update regions given as HRGN are not supported");
        return call.ret(FALSE);
    }
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    gdi::Region area = client_area(*w, rect);
    if (flags & RDW_FRAME)
        area.add(rect ? to_rect(*rect).offset(w->client_rect.left, w->client_rect.top) : w->window_rect);
    if (flags & RDW_INVALIDATE)
        invalidate(*w, area, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, children);
    if (flags & RDW_VALIDATE) {
        validate(*w, rect ? &area : nullptr);
        if (flags & RDW_NOFRAME)
            w->frame_owed = false;
    }
    if (flags & RDW_UPDATENOW) {
        update_now(w->hwnd);
    } else if (flags & RDW_ERASENOW) {
        erase_tree_now(w->hwnd);
    }
    return call.ret(TRUE);
}
