// Xlib calls on SDL's connection. Errors the server reports go to our handler, which notes them
// instead of ending the process, so a foreign window that goes away ends the run cleanly.
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/base/diagnostics.h"
#include "platform/base/trace.h"
#include "platform/display/run_status.h"
#include "platform/display/sdl/x11_shm.h"

namespace display::x11 {

namespace {

// Wraps the Xlib requests needed around one window: probing the server, capturing drawables, and
// mapping, moving and focusing the window. The probes open a connection, ask and close it, while a
// Session borrows its caller's connection and frees only the pixmap it made. X errors arrive after
// the request that caused them, so the checks share one counter: remember it, send the requests,
// make a round trip, compare. A capture runs from Session::read through geometry_of and
// StripReader into the surface, strip by strip.
std::string hex(XId id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

struct ErrorLog {
    unsigned long count = 0;
    unsigned long last_serial = 0;   // of the request the latest error was about
    bool window_gone = false;
    XID watched = 0;
};
ErrorLog g_errors;
XErrorHandler g_previous_handler = nullptr;
int g_sessions = 0;

extern "C" int note_x_error(Display*, XErrorEvent* e)
{
    ++g_errors.count;
    g_errors.last_serial = e->serial;
    if (e->resourceid == g_errors.watched && (e->error_code == BadWindow || e->error_code == BadDrawable))
        g_errors.window_gone = true;
    base::trace::note("X error " + std::to_string(e->error_code) + " (request " + std::to_string(e->request_code) +
                        ") about " + hex(e->resourceid));
    return 0;
}

// Whether the requests since `before` all went through: a round trip brings any error back.
bool no_errors_since(Display* d, unsigned long before)
{
    XSync(d, False);
    return g_errors.count == before;
}

// Scales one colour channel to 0..255 whatever its width. With the mask 0xF800 the shift is 11 and
// max is 31, so a channel value of 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0 here,
// before it could lead to a division by zero.
int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

constexpr int kNativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// The resolution the desktop asks for (Xft.dpi), else the one the screen's size in millimetres
// gives.
int dpi_of(Display* d)
{
    // The 8 skips the text "Xft.dpi:" itself, and strtod skips the blanks after it. A value that
    // is not a positive number falls through to the millimetres.
    if (const char* resources = XResourceManagerString(d))
        if (const char* at = std::strstr(resources, "Xft.dpi:"))
            if (const double v = std::strtod(at + 8, nullptr); v > 0)
                return static_cast<int>(std::lround(v));
    const int screen = DefaultScreen(d);
    const int mm = DisplayWidthMM(d, screen);
    // 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96, which is also the answer when the
    // server reports no width in millimetres.
    return mm > 0 ? static_cast<int>(std::lround(DisplayWidth(d, screen) * 25.4 / mm)) : 96;
}

std::string display_name()
{
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

// Xlib's open may meet a server that drops a connection made the moment another client's went
// (seen on Xvfb, about one in ten): a few more tries get through.
base::Result<Display*> open_display(int status)
{
    for (int attempt = 0; attempt < 5; ++attempt)
        if (Display* d = XOpenDisplay(nullptr))
            return d;
    return base::Error{"cannot open the X display '" + display_name() + "'", status};
}

struct Geometry {
    Window root = 0;
    unsigned width = 0, height = 0, depth = 0;
};

// nullopt when the drawable is not there (any more).
std::optional<Geometry> geometry_of(Display* d, XId drawable)
{
    const unsigned long before = g_errors.count;
    Geometry g;
    int x = 0, y = 0;
    unsigned border = 0;
    if (!XGetGeometry(d, drawable, &g.root, &x, &y, &g.width, &g.height, &border, &g.depth) ||
        !no_errors_since(d, before))
        return std::nullopt;
    return g;
}

// Where the pointer is relative to the window; nullopt when it is on another screen.
std::optional<surface::Point> pointer_in(Display* d, Window window)
{
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, window, &root, &child, &rx, &ry, &wx, &wy, &mask))
        return std::nullopt;
    return surface::Point{wx, wy};
}

[[noreturn]] int exit_on_lost_connection(Display*)
{
    const std::string line = "the connection to the X display '" + display_name() + "' was lost";
    base::report_once(line);
    base::trace::note(line);
    (void)base::trace::close();
    _exit(kStatusNoDisplay);
}

}  // namespace

void end_run_on_lost_connection()
{
    // A write to a connection the server closed would end the process by SIGPIPE before Xlib
    // finds the connection lost.
    std::signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(exit_on_lost_connection);
}

base::Result<XId> probe_window(XId id)
{
    const base::Result<Display*> opened = open_display(kStatusBadUsage);
    if (!opened)
        return opened.error();
    Display* d = *opened;
    if (!id)
        id = DefaultRootWindow(d);
    const unsigned long before = g_errors.count;
    XErrorHandler previous = XSetErrorHandler(note_x_error);
    XWindowAttributes a{};
    const bool ok = XGetWindowAttributes(d, id, &a) != 0 && no_errors_since(d, before);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    if (!ok)
        return base::Error{"there is no window " + hex(id) + " on the X display '" + display_name() + "'", kStatusBadUsage};
    return id;
}

base::Result<ScreenFacts> probe_screen()
{
    const base::Result<Display*> opened = open_display(kStatusNoDisplay);
    if (!opened)
        return opened.error();
    Display* d = *opened;
    ScreenFacts facts;
    const int screen = DefaultScreen(d);
    facts.size = {DisplayWidth(d, screen), DisplayHeight(d, screen)};
    facts.dpi = dpi_of(d);
    facts.pointer = pointer_in(d, DefaultRootWindow(d)).value_or(surface::Point{});
    XCloseDisplay(d);
    return facts;
}

Session::Session(_XDisplay* display, XId window) : m_display(display), m_window(window)
{
    // Only the first session saves the handler it replaces. A second one would save note_x_error
    // itself, and the last destructor would then put that back instead of the original.
    if (g_sessions++ == 0)
        g_previous_handler = XSetErrorHandler(note_x_error);
    g_errors.watched = window;
    g_errors.window_gone = false;
    XWindowAttributes a{};
    // When this fails, the visual stays null and the depth 0, and takes_screen_pixels then answers
    // false.
    if (XGetWindowAttributes(m_display, m_window, &a)) {
        m_visual = a.visual;
        m_depth = a.depth;
    }
}

Session::~Session()
{
    if (m_own_copy)
        XFreePixmap(m_display, *m_own_copy);
    // Errors from requests still under way, the pixmap's release among them, have to arrive before
    // the handler is taken out.
    XSync(m_display, False);
    if (--g_sessions == 0)
        XSetErrorHandler(g_previous_handler);
}

XId Session::root() const { return DefaultRootWindow(m_display); }

std::pair<int, int> Session::root_size() const
{
    const int screen = DefaultScreen(m_display);
    return {DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

int Session::dpi() const { return dpi_of(m_display); }

bool Session::xwayland() const
{
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(m_display, "XWAYLAND", &opcode, &event, &error))
        return true;
    if (!XRRQueryExtension(m_display, &event, &error))
        return false;
    auto named = [&](Atom a) {
        char* name = XGetAtomName(m_display, a);
        const bool ours = name && std::strncmp(name, "XWAYLAND", 8) == 0;
        XFree(name);
        return ours;
    };
    bool found = false;
    // Its monitors carry the outputs' names; older servers list the outputs only.
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(m_display, root(), True, &count)) {
        for (int i = 0; i < count && !found; ++i)
            found = named(monitors[i].name);
        XRRFreeMonitors(monitors);
    }
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(m_display, root()); res && !found) {
        for (int i = 0; i < res->noutput && !found; ++i)
            if (XRROutputInfo* out = XRRGetOutputInfo(m_display, res, res->outputs[i])) {
                found = std::strncmp(out->name, "XWAYLAND", 8) == 0;
                XRRFreeOutputInfo(out);
            }
        XRRFreeScreenResources(res);
    }
    return found;
}

std::optional<XId> Session::screenshot_of(XId window) const
{
    // True means look up without creating: None says that no client has named this atom on the
    // server, so no window can carry the property.
    const Atom name = XInternAtom(m_display, "_SCREENSAVER_SCREENSHOT", True);
    if (name == None)
        return std::nullopt;
    const unsigned long before = g_errors.count;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<XId> pixmap;
    // The server hands over whatever type was stored, so the value counts as a pixmap only if
    // type, format and item count all fit.
    if (XGetWindowProperty(m_display, window, name, 0, 1, False, XA_PIXMAP, &type, &format, &items, &after, &data) ==
            Success &&
        type == XA_PIXMAP && format == 32 && items == 1 && data)
        pixmap = *reinterpret_cast<const unsigned long*>(data);   // format 32 items are longs
    if (data)
        XFree(data);
    if (!pixmap || !no_errors_since(m_display, before))
        return std::nullopt;
    return pixmap;
}

std::optional<XId> Session::keep_copy(XId drawable)
{
    const std::optional<Geometry> g = geometry_of(m_display, drawable);
    if (!g)
        return std::nullopt;
    const unsigned long before = g_errors.count;
    const Pixmap copy = XCreatePixmap(m_display, g->root, g->width, g->height, g->depth);
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;   // the windows on it, not only its background
    // Otherwise the copy would make the server send exposure events that land in the connection's
    // shared queue.
    values.graphics_exposures = False;
    GC gc = XCreateGC(m_display, copy, GCSubwindowMode | GCGraphicsExposures, &values);
    XCopyArea(m_display, drawable, copy, gc, 0, 0, g->width, g->height, 0, 0);
    XFreeGC(m_display, gc);
    if (!no_errors_since(m_display, before)) {
        XFreePixmap(m_display, copy);
        return std::nullopt;
    }
    // The earlier copy goes only after the new one is known to have worked, so a failed call
    // leaves the old id valid. After a successful call the old id is dead, and the new one belongs
    // to the session.
    if (m_own_copy)
        XFreePixmap(m_display, *m_own_copy);
    m_own_copy = copy;
    return copy;
}

namespace {

// The strips a capture comes in: from one shared-memory segment the server writes into when it
// offers that (a local server), else through the connection.
class StripReader {
public:
    StripReader(const Session& session, XId drawable, int columns, int rows, unsigned depth)
        : m_display(session.display()), m_drawable(drawable)
    {
        Visual* visual = DefaultVisual(m_display, DefaultScreen(m_display));
        XShmSegmentInfo* info = nullptr;
        m_shm = XShmCreateImage(m_display, visual, depth, ZPixmap, nullptr, info, static_cast<unsigned>(columns),
                                static_cast<unsigned>(rows));
        if (!m_shm)
            return;
        m_segment.emplace(session, static_cast<size_t>(m_shm->bytes_per_line) * rows);
        if (!m_segment->attached()) {
            drop_shm();
            return;
        }
        m_shm->data = m_segment->data();
        m_shm->obdata = static_cast<char*>(m_segment->info());
    }
    ~StripReader() { drop_shm(); }
    StripReader(const StripReader&) = delete;
    StripReader& operator=(const StripReader&) = delete;

    // The strip's image (nullptr when the server refused); valid until the next call.
    XImage* read(int top, int columns, int rows)
    {
        release();
        if (m_shm) {
            m_shm->height = rows;
            return XShmGetImage(m_display, m_drawable, m_shm, 0, top, AllPlanes) ? m_shm : nullptr;
        }
        m_plain = XGetImage(m_display, m_drawable, 0, top, static_cast<unsigned>(columns), static_cast<unsigned>(rows),
                            AllPlanes, ZPixmap);
        return m_plain;
    }

private:
    void release()
    {
        if (m_plain)
            XDestroyImage(m_plain);
        m_plain = nullptr;
    }
    void drop_shm()
    {
        release();
        if (m_shm) {
            m_shm->data = nullptr;
            XDestroyImage(m_shm);
        }
        m_shm = nullptr;
        m_segment.reset();
    }

    Display* m_display;
    XId m_drawable;
    std::optional<SharedSegment> m_segment;
    XImage* m_shm = nullptr;   // over the segment, when the server attached it
    XImage* m_plain = nullptr;
};

}  // namespace

bool Session::read(XId drawable, int scale, surface::Surface& into) const
{
    const std::optional<Geometry> g = geometry_of(m_display, drawable);
    if (!g)
        return false;
    const unsigned long before = g_errors.count;
    const unsigned w = g->width, h = g->height, depth = g->depth;
    const Visual* visual = DefaultVisual(m_display, DefaultScreen(m_display));
    const int columns = std::min(static_cast<int>(w), into.width() * scale);
    const int out_columns = (columns + scale - 1) / scale;
    const int out_rows = std::min(into.height(), (static_cast<int>(h) + scale - 1) / scale);
    const int source_rows = std::min(static_cast<int>(h), out_rows * scale);
    // Strips of about a megabyte: the capture never holds a second whole screen.
    const int strip = std::max(scale, (1 << 20) / std::max(1, columns * 4) / scale * scale);
    StripReader reader(*this, drawable, columns, std::min(strip, std::max(1, source_rows)), depth);
    for (int top = 0; top < source_rows; top += strip) {
        const int rows = std::min(strip, source_rows - top);
        XImage* image = reader.read(top, columns, rows);
        if (!image)
            return false;
        const unsigned long red = image->red_mask ? image->red_mask : visual->red_mask;
        const unsigned long green = image->green_mask ? image->green_mask : visual->green_mask;
        const unsigned long blue = image->blue_mask ? image->blue_mask : visual->blue_mask;
        // 24 bits in 32 come as B, G, R and a fourth byte that is not ours to show.
        const bool plain = image->bits_per_pixel == 32 && image->byte_order == kNativeOrder && red == 0xFF0000 &&
                           green == 0xFF00 && blue == 0xFF;
        for (int r = 0; r < rows; r += scale) {
            uint32_t* out = into.row((top + r) / scale);
            if (plain) {
                const auto* in = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(r) * image->bytes_per_line);
                for (int x = 0; x < out_columns; ++x)
                    out[x] = in[x * scale] & 0x00FFFFFF;
            } else {
                for (int x = 0; x < out_columns; ++x) {
                    const unsigned long p = XGetPixel(image, x * scale, r);
                    out[x] = static_cast<uint32_t>(channel(p, red) << 16 | channel(p, green) << 8 | channel(p, blue));
                }
            }
            std::fill(out + out_columns, out + into.width(), 0u);
        }
    }
    for (int y = out_rows; y < into.height(); ++y)
        std::fill(into.row(y), into.row(y) + into.width(), 0u);
    return no_errors_since(m_display, before);
}

unsigned long Session::error_mark() const { return NextRequest(m_display); }

bool Session::took_requests_since(unsigned long mark) const
{
    const unsigned long before = g_errors.count;
    XSync(m_display, False);
    return g_errors.count == before || g_errors.last_serial < mark;
}

bool Session::takes_screen_pixels() const
{
    const auto* v = static_cast<const Visual*>(m_visual);
    if (!v || m_depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
        return false;
    // Depth 24 does not settle how many bits a pixel takes in an image, so the server's list of
    // pixmap formats is asked for that.
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(m_display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || (formats[i].depth == 24 && formats[i].bits_per_pixel == 32);
    if (formats)
        XFree(formats);
    return found;
}

// XSelectInput replaces this client's whole mask for the window, so the events already selected on
// the shared connection are added back in.
void Session::listen(XId window, long extra_events)
{
    XWindowAttributes a{};
    if (XGetWindowAttributes(m_display, window, &a))
        XSelectInput(m_display, window, a.your_event_mask | extra_events);
}

// X refuses the grab while the window is not viewable or another client holds it, so the window
// has to be showing first.
bool Session::grab_keyboard()
{
    return XGrabKeyboard(m_display, m_window, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
}

void Session::show_what_is_under()
{
    XSetWindowBackgroundPixmap(m_display, m_window, None);
}

// The request stays in Xlib's buffer until something flushes it. If the window is not viewable the
// server answers with an error, which reaches the handler and not the caller.
void Session::take_focus() { XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime); }

void Session::raise()
{
    XRaiseWindow(m_display, m_window);
    XFlush(m_display);
}

// IsViewable asks that the ancestors are mapped too, so a mapped window in an unmapped parent does
// not count.
bool Session::viewable() const
{
    XWindowAttributes a{};
    return XGetWindowAttributes(m_display, m_window, &a) && a.map_state == IsViewable;
}

bool Session::show(int timeout_ms)
{
    // A window manager that is still starting can drop the request to map (seen with openbox
    // right after it announced itself): ask again now and then.
    constexpr int kStepMs = 2;
    constexpr int kAskAgainMs = 250;
    for (int waited = 0; waited < timeout_ms; waited += kStepMs) {
        // With 2 ms steps this holds at 0, 250, 500 and so on, so a timeout of 500 asks twice. The
        // interval must stay a multiple of the step, or some requests would be skipped. Only the
        // sleeps are counted, so the real wait runs somewhat longer.
        if (waited % kAskAgainMs == 0) {
            XMapRaised(m_display, m_window);
            XFlush(m_display);
        }
        if (viewable())
            return true;
        usleep(kStepMs * 1000);
    }
    // One more look after the last sleep. With a timeout of 0 this is all that happens, and no
    // request to map is sent.
    return viewable();
}

void Session::restore()
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = m_window;
    e.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;   // a user's doing, which a window manager does not refuse as focus stealing
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XMapRaised(m_display, m_window);
    XFlush(m_display);
}

void Session::hide()
{
    XWithdrawWindow(m_display, m_window, DefaultScreen(m_display));
    XFlush(m_display);
}

void Session::move(int x, int y)
{
    // A window manager's frame round the window goes where a move asks (the north-west gravity
    // of the conventions between clients), so the window itself would land lower and further
    // right by the frame's edge: ask for the frame's place instead.
    const surface::Point edge = frame_edge();
    XMoveWindow(m_display, m_window, x - edge.x, y - edge.y);
    XFlush(m_display);
}

void Session::map_again()
{
    XMapRaised(m_display, m_window);
    XFlush(m_display);
}

surface::Rect Session::place() const
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_display, m_window, &a))
        return {};
    return {a.x, a.y, a.x + a.width, a.y + a.height};
}

void Session::put(const surface::Rect& place)
{
    XMoveResizeWindow(m_display, m_window, place.left, place.top, static_cast<unsigned>(std::max(1, place.width())),
                      static_cast<unsigned>(std::max(1, place.height())));
    XFlush(m_display);
}

surface::Point Session::frame_edge() const
{
    // The root's child that holds the window: itself, or a frame round it.
    Window top = m_window, root = 0, parent = 0;
    for (;;) {
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, top, &root, &parent, &children, &count))
            return {0, 0};
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    if (top == m_window)
        return {0, 0};
    // From the frame's inside corner: its own X border (twm's) is not counted in the move.
    int wx = 0, wy = 0, fx = 0, fy = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, m_window, root, 0, 0, &wx, &wy, &child) ||
        !XTranslateCoordinates(m_display, top, root, 0, 0, &fx, &fy, &child))
        return {0, 0};
    return {wx - fx, wy - fy};
}

// A failed request gives 0 by 0, which callers have to expect before dividing by the size.
std::pair<int, int> Session::window_size() const
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_display, m_window, &a))
        return {0, 0};
    return {a.width, a.height};
}

// A pointer on another screen also reads as 0,0, the same as one in the window's corner.
surface::Point Session::pointer() const { return pointer_in(m_display, m_window).value_or(surface::Point{0, 0}); }

bool Session::window_gone() const { return g_errors.window_gone; }

}  // namespace display::x11
