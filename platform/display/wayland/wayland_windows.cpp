// The desktop windows' Wayland objects: made when a window shows and let go when it hides,
// configured, sized, titled, and presented from the window's surface through its own buffers.
#include "wayland_windows.h"

#include <xdg-shell-client-protocol.h>

#include "platform/display/wayland/shm_buffers.h"
#include "platform/base/cp1252.h"

namespace display::wl {

// Keeps one Native for each window id beside the entry WindowSet holds, and fills it with Wayland
// objects only while the window is shown. map creates the surface and its role and commits it
// empty; the compositor answers with a configure, whose first arrival marks the window configured
// and draws it whole through show_all. Until then present drops what it is given. flush draws what
// is still pending in a window's buffers, and a press remembered by pressed lets place turn a
// caption drag into a move by the compositor.
struct WaylandWindows::Native {
    WaylandWindows* owner = nullptr;
    WindowId id = 0;
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    xdg_popup* popup = nullptr;
    bool configured = false;
    ShmBuffers buffers;
};

namespace {

// The listeners get back the Native given to add_listener. Each lives in a unique_ptr, so its
// address holds while the map around it changes.
WaylandWindows::Native& of(void* d) { return *static_cast<WaylandWindows::Native*>(d); }

const xdg_surface_listener kXdgSurface = {
    .configure =
        [](void* d, xdg_surface* s, uint32_t serial) {
            // The acknowledgement must precede the commit that answers it, so it comes first on
            // both paths below.
            xdg_surface_ack_configure(s, serial);
            WaylandWindows::Native& n = of(d);
            if (n.configured) {
                // The size is ours, whatever the compositor suggests; it waits for a commit
                // that answers the configure.
                wl_surface_commit(n.surface);
                return;
            }
            // Set before show_all, as present refuses a window that is not configured.
            n.configured = true;
            n.owner->show_all(n.id);
        },
};

// The close event only passes the request on; the window stays until destroy or show is called for
// it. Events with nothing to do still need a handler, since libwayland aborts on a null listener
// entry.
const xdg_toplevel_listener kToplevel = {
    .configure = [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    .close =
        [](void* d, xdg_toplevel*) {
            if (of(d).owner->on_close_request)
                of(d).owner->on_close_request(of(d).id);
        },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_popup_listener kPopup = {
    .configure = [](void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {},
    .popup_done = [](void*, xdg_popup*) {},
    .repositioned = [](void*, xdg_popup*, uint32_t) {},
};

}  // namespace

WaylandWindows::WaylandWindows(Connection& c, int pixel, int scale) : m_connection(c), m_pixel(pixel), m_scale(scale) {}

WaylandWindows::~WaylandWindows()
{
    for (auto& [id, n] : m_native)
        unmap(*n);
}

WaylandWindows::Native* WaylandWindows::native(WindowId id)
{
    auto it = m_native.find(id);
    return it == m_native.end() ? nullptr : it->second.get();
}

// Makes no Wayland object yet: that waits for show.
WindowId WaylandWindows::create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind)
{
    const WindowId id = WindowSet::create(rect, title, owner, kind);
    auto n = std::make_unique<Native>();
    n->owner = this;
    n->id = id;
    m_native[id] = std::move(n);
    return id;
}

// Works on a shown or a hidden window: unmap skips whatever is null.
void WaylandWindows::destroy(WindowId id)
{
    if (Native* n = native(id))
        unmap(*n);
    // Windows it owned lose their parent with it.
    for (auto& [other, n] : m_native)
        if (const Entry* e = find(other); e && e->owner == id && n->toplevel)
            xdg_toplevel_set_parent(n->toplevel, nullptr);
    m_native.erase(id);
    if (m_press && m_press->window == id)
        m_press.reset();
    // The entry goes last, after the loop above has used the entries to find the windows this one
    // owned.
    WindowSet::destroy(id);
}

// The id must have an entry and n must hold no live objects; show checks both before calling. A
// popup whose owner is not mapped becomes a toplevel, since the popup here is made against its
// owner's xdg_surface.
void WaylandWindows::map(WindowId id, Native& n)
{
    const Entry* e = find(id);
    n.surface = wl_compositor_create_surface(m_connection.compositor());
    // The buffers hold m_scale pixels for each logical one, and the compositor must know it or the
    // window would appear that much too large.
    wl_surface_set_buffer_scale(n.surface, m_scale);
    n.xdg = xdg_wm_base_get_xdg_surface(m_connection.wm_base(), n.surface);
    xdg_surface_add_listener(n.xdg, &kXdgSurface, &n);
    Native* parent = native(e->owner);
    if (e->kind == Kind::Popup && parent && parent->xdg) {
        // A menu lies where the platform put it, beside its owner; it takes no keyboard.
        const Entry* pe = find(e->owner);
        xdg_positioner* p = xdg_wm_base_create_positioner(m_connection.wm_base());
        xdg_positioner_set_size(p, std::max(1, e->rect.width()) * m_pixel, std::max(1, e->rect.height()) * m_pixel);
        // The anchor is relative to the owner, in logical pixels: with the owner's left at 100,
        // the menu's at 130 and m_pixel 2, it lies at 60.
        xdg_positioner_set_anchor_rect(p, (e->rect.left - pe->rect.left) * m_pixel,
                                       (e->rect.top - pe->rect.top) * m_pixel, 1, 1);
        xdg_positioner_set_anchor(p, XDG_POSITIONER_ANCHOR_TOP_LEFT);
        // With the anchor's top left corner, this makes the menu grow right and down from that
        // point.
        xdg_positioner_set_gravity(p, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
        n.popup = xdg_surface_get_popup(n.xdg, parent->xdg, p);
        xdg_popup_add_listener(n.popup, &kPopup, &n);
        xdg_positioner_destroy(p);
    } else {
        n.toplevel = xdg_surface_get_toplevel(n.xdg);
        xdg_toplevel_add_listener(n.toplevel, &kToplevel, &n);
        xdg_toplevel_set_title(n.toplevel, base::utf8_from_cp1252(e->title).c_str());
        xdg_toplevel_set_app_id(n.toplevel, "tessaring");
        if (parent && parent->toplevel)
            xdg_toplevel_set_parent(n.toplevel, parent->toplevel);
        size_toplevel(n, e->rect);
    }
    // This commit carries no buffer: xdg-shell wants one such commit first and answers it with the
    // configure that allows drawing.
    wl_surface_commit(n.surface);
}

void WaylandWindows::size_toplevel(Native& n, const surface::Rect& rect)
{
    // One size only: a tiling compositor floats such a window at it.
    const int w = std::max(1, rect.width()) * m_pixel, h = std::max(1, rect.height()) * m_pixel;
    // Equal limits fix the size. At least 1 is kept above because 0 means no limit here. For a
    // window 300 wide with m_pixel 2 and m_scale 2, w is 600 and the buffer 1200 wide, 4 buffer
    // pixels to each screen pixel.
    xdg_toplevel_set_min_size(n.toplevel, w, h);
    xdg_toplevel_set_max_size(n.toplevel, w, h);
    n.buffers.make(m_connection.shm(), w * m_scale, h * m_scale, m_pixel * m_scale);
}

// Goes from the role to the xdg_surface to the wl_surface, as xdg-shell makes it an error to
// destroy an object before the one built on it. Clearing the fields lets destroy or the destructor
// follow a hide, and makes the next map wait for a fresh configure.
void WaylandWindows::unmap(Native& n)
{
    if (n.popup)
        xdg_popup_destroy(n.popup);
    if (n.toplevel)
        xdg_toplevel_destroy(n.toplevel);
    if (n.xdg)
        xdg_surface_destroy(n.xdg);
    if (n.surface)
        wl_surface_destroy(n.surface);
    n.popup = nullptr;
    n.toplevel = nullptr;
    n.xdg = nullptr;
    n.surface = nullptr;
    n.configured = false;
}

void WaylandWindows::show(WindowId id, bool shown)
{
    Native* n = native(id);
    const Entry* e = find(id);
    // Showing a shown window again would overwrite the pointers to its live objects.
    if (!n || !e || e->shown == shown)
        return;
    WindowSet::show(id, shown);
    if (shown) {
        map(id, *n);
        if (n->popup)   // a popup's buffers are sized here; a toplevel's in size_toplevel
            n->buffers.make(m_connection.shm(), std::max(1, e->rect.width()) * m_pixel * m_scale,
                            std::max(1, e->rect.height()) * m_pixel * m_scale, m_pixel * m_scale);
    } else {
        unmap(*n);
    }
}

// A new size remakes a toplevel's buffers and redraws it all. A new position alone sends nothing
// to the compositor unless a press on this window is still held; it is recorded for to_screen and
// for placing menus.
void WaylandWindows::place(WindowId id, const surface::Rect& rect)
{
    Native* n = native(id);
    const Entry* e = find(id);
    if (!n || !e || e->rect == rect)
        return;
    // Compared before WindowSet::place records the new rectangle, or the sizes could no longer
    // differ.
    const bool resized = rect.width() != e->rect.width() || rect.height() != e->rect.height();
    WindowSet::place(id, rect);
    if (resized && n->toplevel) {
        size_toplevel(*n, rect);
        show_all(id);
    } else if (!resized && n->toplevel && m_press && m_press->window == id) {
        // The platform follows the pointer from a press on the caption: a Wayland client cannot
        // place itself, the compositor moves it.
        xdg_toplevel_move(n->toplevel, m_press->seat, m_press->serial);
        // One press starts one move: further places during the same drag must not ask again.
        m_press.reset();
        if (on_move_handed_over)
            on_move_handed_over(id);
    }
}

// A hidden window's title is only recorded; map sends it when the window shows.
void WaylandWindows::set_title(WindowId id, const std::string& title)
{
    WindowSet::set_title(id, title);
    if (Native* n = native(id); n && n->toplevel)
        xdg_toplevel_set_title(n->toplevel, base::utf8_from_cp1252(title).c_str());
}

// A frame dropped before the first configure is made up for by the listener's show_all. True means
// handed to the buffers, where it may still wait for flush.
bool WaylandWindows::present(WindowId id, std::span<const surface::Rect> rects)
{
    Native* n = native(id);
    Entry* e = find(id);
    if (!n || !e || !n->surface || !n->configured)
        return false;
    n->buffers.show(n->surface, e->surface, {0, 0}, rects);
    return true;
}

void WaylandWindows::show_all(WindowId id)
{
    if (const Entry* e = find(id)) {
        const surface::Rect all = e->surface.bounds();
        present(id, std::span(&all, 1));
    }
}

void WaylandWindows::flush()
{
    for (auto& [id, n] : m_native)
        if (n->surface && n->buffers.pending())
            if (Entry* e = find(id))
                n->buffers.show_pending(n->surface, e->surface, {0, 0});
}

WindowId WaylandWindows::by_surface(wl_surface* s) const
{
    for (const auto& [id, n] : m_native)
        if (n->surface == s)
            return id;
    return 0;
}

// Undoes m_pixel but not m_scale, as surface coordinates are logical: with the window's left at
// 100 and m_pixel 2, x 31.7 gives 100 + 31 / 2 = 115.
surface::Point WaylandWindows::to_screen(WindowId id, double x, double y) const
{
    const Entry* e = find(id);
    if (!e)
        return {};
    // Where the window is on the desktop no Wayland client knows: the platform's place stands.
    return {e->rect.left + static_cast<int>(x) / m_pixel, e->rect.top + static_cast<int>(y) / m_pixel};
}

// Replaces any earlier press. The compositor needs the serial to tie a move to a real button
// press.
void WaylandWindows::pressed(WindowId id, wl_seat* seat, uint32_t serial) { m_press = Press{id, seat, serial}; }

}  // namespace display::wl
