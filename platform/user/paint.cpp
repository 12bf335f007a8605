// Painting: update regions, WM_NCPAINT, WM_ERASEBKGND and WM_PAINT for them, BeginPaint and
// EndPaint, and the calls that invalidate, validate and update windows.
#include "paint.h"

#include "platform/kernel/api_call.h"
#include "platform/kernel/fixme.h"
#include "caret.h"
#include "geometry.h"
#include "send.h"
#include "surface_map.h"
#include "visible.h"
#include "window.h"
#include "window_dc.h"

namespace user {

namespace {

// Every window carries its own debts: an update region in screen coordinates and the flags
// erase_owed and frame_owed. Invalidation adds to them, validation takes away, and BeginPaint, the
// erase calls and the update loops settle them through WM_NCPAINT, WM_ERASEBKGND and WM_PAINT.
// Both flags are cleared before their message goes out, so whatever the handler invalidates is
// kept as new work. Handlers may destroy windows, so loops that send messages hold handles and
// look each one up again at its turn.
void erase_now(Window& w)
{
    if (!w.erase_owed)
        return;
    w.erase_owed = false;
    // The region is only the clip here and is not emptied: erasing early does not validate, so
    // WM_PAINT is still due.
    if (HDC hdc = make_dc(w.hwnd, Area::Client, DcUse::Paint, w.update)) {
        send(w, WM_ERASEBKGND, hdc, 0);
        release_dc(hdc, DcUse::Paint);
    }
}

void paint_frame_now(Window& w)
{
    if (!w.frame_owed)
        return;
    w.frame_owed = false;
    // A hidden window's debt is dropped without a message. The 1 in wParam stands for the whole
    // frame in place of a region handle.
    if (is_visible(w))
        send(w, WM_NCPAINT, 1, 0);
}

// Handles, not pointers, because callers send messages while they walk the list. A null root means
// the desktop's tree; an unknown one gives an empty list.
std::vector<HWND> paint_order(HWND root_hwnd)
{
    std::vector<HWND> tree;
    if (Window* root = root_hwnd ? find_window(root_hwnd) : desktop())
        collect_tree(*root, tree);
    return tree;
}

// Turns a rectangle in client coordinates into a screen region cut to the client area; null means
// all of it. With client_rect (100,50)-(300,200), the rectangle (-10,10)-(50,400) moves to
// (90,60)-(150,450) and is cut to (100,60)-(150,200).
gdi::Region client_area(const Window& w, LPCRECT rect)
{
    if (!rect)
        return gdi::Region(w.client_rect);
    gdi::Rect r = to_rect(*rect).offset(w.client_rect.left, w.client_rect.top);
    return gdi::Region(r.intersected(w.client_rect));
}

}  // namespace

// Records debts only and sends nothing. Children get the uncut screen_area, since each cuts it to
// its own visible part, and get Frame::Yes whatever was asked here, because the parent's painting
// covers their frames as well. The children argument is handed down unchanged, so with
// Children::No the descent stops at a window that has WS_CLIPCHILDREN.
void invalidate(Window& w, const gdi::Region& screen_area, Erase erase, Frame frame, Children children)
{
    gdi::Region client = screen_area;
    client.intersect(visible_region(w, Area::Client));
    if (!client.empty()) {
        w.update.add(client);
        // Only ever set here: a later request with Erase::No does not cancel a background already
        // owed.
        if (erase == Erase::Yes)
            w.erase_owed = true;
    }
    if (frame == Frame::Yes && w.window_rect != w.client_rect) {
        // The frame is the footprint less the client area. Touching any part of it makes the whole
        // frame owed, as no region is kept for it.
        gdi::Region nc = screen_area;
        nc.intersect(footprint(w));
        nc.subtract(w.client_rect);
        if (!nc.empty())
            w.frame_owed = true;
    }
    // Without WS_CLIPCHILDREN the parent paints over its children, so they are repainted too.
    if (children == Children::Yes || !(w.style & WS_CLIPCHILDREN))
        for (HWND h : w.children)
            if (Window* c = find_window(h))
                invalidate(*c, screen_area, erase, Frame::Yes, children);
}

// Without a surface one walk from the desktop reaches the whole tree. With one, only the desktop
// and the top-levels are tested against it; the descendants follow their top-level untested.
void invalidate_screen(const gdi::Region& screen_area, const gdi::Surface* on)
{
    if (screen_area.empty())
        return;
    Window& root = *desktop();
    if (!on) {
        invalidate(root, screen_area, Erase::Yes, Frame::Yes, Children::Yes);
        return;
    }
    // The desktop clips its children, so it and each top-level on that surface are asked alone.
    if (surface_for(root) == on)
        invalidate(root, screen_area, Erase::Yes, Frame::Yes, Children::No);
    const std::vector<HWND> tops = root.children;
    for (HWND h : tops)
        if (Window* top = find_window(h); top && surface_for(*top) == on)
            invalidate(*top, screen_area, Erase::Yes, Frame::Yes, Children::Yes);
}

void invalidate_all(Window& w)
{
    // Starts from window_rect, not client_rect, or the area would miss the frame and Frame::Yes
    // would have no effect.
    invalidate(w, gdi::Region(w.window_rect), Erase::Yes, Frame::Yes, Children::Yes);
}

void validate(Window& w, const gdi::Region* screen_area)
{
    if (screen_area)
        w.update.subtract(*screen_area);
    else
        w.update.clear();
    // The background stays owed while any of the region is left. A frame owed is not touched.
    if (w.update.empty())
        w.erase_owed = false;
}

// An owed frame does not count, and a hidden window answers false however much its region holds.
bool needs_paint(const Window& w) { return !w.update.empty() && is_visible(w); }

Window* find_window_to_paint(HWND filter)
{
    // Frames are painted on the way, in paint order: a parent without WS_CLIPCHILDREN paints
    // over its children's frames, so a child's frame is drawn only after the parent's turn.
    for (HWND h : paint_order(filter)) {
        // A WM_NCPAINT sent for an earlier window may have destroyed this one.
        Window* w = find_window(h);
        if (!w)
            continue;
        if (needs_paint(*w))
            return w;   // its BeginPaint draws the frame first
        paint_frame_now(*w);
    }
    return nullptr;
}

// The flags RedrawWindow knows. RDW_NOCHILDREN and RDW_NOINTERNALPAINT ask for what happens
// anyway; RDW_INTERNALPAINT and RDW_NOERASE it does not do yet.
constexpr UINT kRedrawWindowFlags = RDW_INVALIDATE | RDW_ERASE | RDW_VALIDATE | RDW_NOINTERNALPAINT | RDW_NOCHILDREN |
                                    RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME | RDW_NOFRAME;

}  // namespace user

using namespace user;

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
        // The WM_NCPAINT handler may have destroyed the window, so the old pointer cannot be used
        // again.
        w = find_window(hwnd);
        if (!w)
            return call.ret_handle(HDC(0));
    }
    gdi::Region area = w->update;
    area.intersect(w->client_rect);
    const bool erase = w->erase_owed;
    // Emptied before WM_ERASEBKGND is sent, so anything invalidated from here on leads to another
    // WM_PAINT instead of being lost.
    w->update.clear();
    w->erase_owed = false;
    *ps = PAINTSTRUCT{};
    caret_paint_begins(hwnd);   // painted over, it would invert the fresh pixels on its next blink
    const HDC hdc = make_dc(hwnd, Area::Client, DcUse::Paint, area);
    if (!hdc) {
        caret_paint_ends(hwnd);   // no EndPaint follows
        return call.ret_handle(HDC(0));
    }
    ps->hdc = hdc;
    // Back to client coordinates: with the client area at (100,50), bounds of (120,60)-(180,90)
    // give (20,10)-(80,40).
    ps->rcPaint = to_RECT(area.bounds().offset(-w->client_rect.left, -w->client_rect.top));
    // A nonzero answer means the handler erased the background, so fErase is FALSE; zero leaves
    // the erasing to the caller.
    if (erase)
        ps->fErase = send(*w, WM_ERASEBKGND, hdc, 0) == 0 ? TRUE : FALSE;
    call.out("rcPaint", std::to_string(ps->rcPaint.left) + "," + std::to_string(ps->rcPaint.top) + "," +
                            std::to_string(ps->rcPaint.right) + "," + std::to_string(ps->rcPaint.bottom));
    return call.ret_handle(hdc);
}

// Leaves the update region alone, since BeginPaint took it over. The caret's pause is ended even
// when ps is null.
void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    kernel::ApiCall call("EndPaint", kernel::Hnd{hwnd}, kernel::Ptr{ps});
    if (ps)
        release_dc(ps->hdc, DcUse::Paint);
    caret_paint_ends(hwnd);
}

void WINAPI InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    kernel::ApiCall call("InvalidateRect", kernel::Hnd{hwnd}, kernel::Ptr{rect}, erase);
    if (!hwnd) {
        // As in 16-bit Windows: every window, the desktop included.
        gdi::Region area(rect ? to_rect(*rect) : screen_bounds());
        // The rectangle counts as screen coordinates here, and the erase argument has no effect:
        // backgrounds are always asked for.
        invalidate_screen(area);
        return;
    }
    Window* w = find_window(hwnd);
    if (!w)
        return;
    // Children::No still reaches the children of a window without WS_CLIPCHILDREN.
    invalidate(*w, client_area(*w, rect), erase ? Erase::Yes : Erase::No, Frame::No, Children::No);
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
    // Written before any erasing, so the caller gets the region as it stood before the
    // WM_ERASEBKGND handler ran.
    if (rect)
        *rect = w->update.empty() ? RECT{} : to_RECT(b.offset(-w->client_rect.left, -w->client_rect.top));
    if (w->update.empty())
        return call.ret(FALSE);
    // This pays the erase debt, so the next BeginPaint does not send WM_ERASEBKGND again unless
    // more is invalidated.
    if (erase)
        erase_now(*w);
    return call.ret(TRUE);
}

namespace {

void update_now(HWND hwnd)
{
    for (HWND h : paint_order(hwnd))
        if (Window* w = find_window(h)) {
            // A window with client area to paint gets its frame from its own BeginPaint; the
            // others have theirs drawn here. Each window has one turn, so one invalidated after it
            // stays owed.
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
            // Looked up again because WM_NCPAINT may have destroyed it.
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
    if (call.fail() || kernel::unknown_flags("RedrawWindow", flags, kRedrawWindowFlags))
        return call.ret(FALSE);
    Window* w = hwnd ? find_window(hwnd) : desktop();
    if (!w)
        return call.ret(FALSE);
    if (region) {
        kernel::fixme("RedrawWindow: update regions given as HRGN are not supported");
        return call.ret(FALSE);
    }
    gdi::Region area = client_area(*w, rect);
    // client_area cut the rectangle to the client area, so the uncut one is added back to reach
    // the frame. With the client area at (104,123), the rectangle (-4,-23)-(0,0) was cut to
    // nothing and now adds (100,100)-(104,123).
    if (flags & RDW_FRAME)
        area.add(rect ? to_rect(*rect).offset(w->client_rect.left, w->client_rect.top) : w->window_rect);
    if (flags & RDW_INVALIDATE)
        invalidate(*w, area, (flags & RDW_ERASE) ? Erase::Yes : Erase::No, (flags & RDW_FRAME) ? Frame::Yes : Frame::No,
                   (flags & RDW_ALLCHILDREN) ? Children::Yes : Children::No);
    if (flags & RDW_VALIDATE) {
        // Without a rectangle the whole region is cleared. An owed frame survives unless
        // RDW_NOFRAME is given too.
        validate(*w, rect ? &area : nullptr);
        if (flags & RDW_NOFRAME)
            w->frame_owed = false;
    }
    // Updating takes precedence over erasing alone, since BeginPaint sends the owed WM_ERASEBKGND
    // itself.
    if (flags & RDW_UPDATENOW) {
        update_now(w->hwnd);
    } else if (flags & RDW_ERASENOW) {
        erase_tree_now(w->hwnd);
    }
    return call.ret(TRUE);
}
