// The changed rectangles onto the X window. Where the server shares memory with us (MIT-SHM, a
// local server) the screen itself lives in a shared segment and XShmPutImage sends only where to
// read; at a scale above one, or for a surface on the heap, the scaled bands go through a
// bounded segment of our own. Elsewhere, or once the server refused, XPutImage sends the pixels
// through the connection in bands.
#include "x11_presenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <bit>
#include <vector>

#include "platform/display/sdl/x11_shm.h"

namespace display {

namespace {

// At most this much staging memory shared with the server: a 4K frame at scale 2 is four
// fillings of it, each a round trip.
constexpr size_t kStageBytes = 8u << 20;
constexpr int kNativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// The screen segments alive, so that a present finds the one the screen is in, and the
// presenter's end detaches them all while the screen that holds one may live on.
struct Segments {
    const x11::Session* session = nullptr;   // none once the presenter is gone
    std::vector<x11::SharedSegment*> live;
};

class ScreenMemory final : public surface::PixelMemory {
public:
    ScreenMemory(std::shared_ptr<Segments> segments, size_t pixels)
        : m_segments(std::move(segments)), m_segment(*m_segments->session, pixels * 4)
    {
        if (m_segment.attached())
            m_segments->live.push_back(&m_segment);
    }
    ~ScreenMemory() override { std::erase(m_segments->live, &m_segment); }
    ScreenMemory(const ScreenMemory&) = delete;
    ScreenMemory& operator=(const ScreenMemory&) = delete;
    bool attached() const { return m_segment.attached(); }
    uint32_t* data() override { return reinterpret_cast<uint32_t*>(m_segment.data()); }

private:
    std::shared_ptr<Segments> m_segments;
    x11::SharedSegment m_segment;
};

class X11Presenter final : public Presenter {
public:
    X11Presenter(const x11::Session& session, int scale)
        : m_session(session), m_display(session.display()), m_window(session.window()),
          m_visual(static_cast<Visual*>(session.visual())), m_depth(session.depth()), m_bands(scale),
          m_segments(std::make_shared<Segments>())
    {
        m_gc = XCreateGC(m_display, m_window, 0, nullptr);
        m_segments->session = &session;
        m_shared = XShmQueryExtension(m_display);
    }
    ~X11Presenter() override
    {
        for (x11::SharedSegment* s : m_segments->live)
            s->detach();
        m_segments->session = nullptr;
        m_stage.reset();
        XFreeGC(m_display, m_gc);
    }

    surface::PixelSource screen_memory() override
    {
        if (!m_shared || m_bands.scale() != 1)
            return {};
        return [segments = m_segments](size_t pixels) -> std::unique_ptr<surface::PixelMemory> {
            if (!segments->session)
                return nullptr;
            auto memory = std::make_unique<ScreenMemory>(segments, pixels);
            if (!memory->attached())
                return nullptr;
            return memory;
        };
    }

    bool show(const surface::Surface& screen, std::span<const surface::Rect> rects) override
    {
        if (m_shared) {
            const unsigned long mark = m_session.error_mark();
            const bool sent = show_in_place(screen, rects) || show_staged(screen, rects);
            // The round trip also keeps the next frame out of the memory until the server has read it.
            if (sent && m_session.took_requests_since(mark))
                return true;
            if (sent && !m_session.window_gone())
                m_shared = false;   // refused: from now on through the connection
        }
        return show_plain(screen, rects);
    }

private:
    XImage* shared_image(char* data, x11::SharedSegment& segment, int width, int height) const
    {
        XImage* image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, data,
                                        static_cast<XShmSegmentInfo*>(segment.info()), static_cast<unsigned>(width),
                                        static_cast<unsigned>(height));
        if (image)
            image->byte_order = kNativeOrder;
        return image;
    }
    static void drop(XImage* image)
    {
        image->data = nullptr;   // the segment is not the image's to free
        XDestroyImage(image);
    }

    // The screen is in one of our segments: only the rectangles' places go to the server.
    bool show_in_place(const surface::Surface& screen, std::span<const surface::Rect> rects)
    {
        const auto* pixels = reinterpret_cast<const char*>(screen.row(0));
        const size_t bytes = static_cast<size_t>(screen.width()) * screen.height() * 4;
        const auto in = std::find_if(m_segments->live.begin(), m_segments->live.end(),
                                     [&](x11::SharedSegment* s) { return s->data() == pixels && s->size() >= bytes; });
        if (in == m_segments->live.end() || bytes == 0)
            return false;
        XImage* image = shared_image((*in)->data(), **in, screen.width(), screen.height());
        if (!image)
            return false;
        for (const surface::Rect& r : rects)
            XShmPutImage(m_display, m_window, m_gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.width()),
                         static_cast<unsigned>(r.height()), False);
        drop(image);
        return true;
    }

    // Scaled bands into our own segment, filled from its start again after a round trip.
    bool show_staged(const surface::Surface& screen, std::span<const surface::Rect> rects)
    {
        const int scale = m_bands.scale();
        const size_t window_bytes = static_cast<size_t>(screen.width()) * screen.height() * scale * scale * 4;
        const size_t want = std::min(kStageBytes, window_bytes);
        if (!m_stage || (m_stage->size() < want)) {
            m_stage.reset();
            m_stage = std::make_unique<x11::SharedSegment>(m_session, want);
            if (!m_stage->attached()) {
                m_stage.reset();
                m_shared = false;
                return false;
            }
        }
        const size_t room = m_stage->size() / 4;
        size_t used = 0;
        for (const surface::Rect& r : rects) {
            const int rows = m_bands.band_rows(r.width(), room);
            for (int top = r.top; top < r.bottom; top += rows) {
                const surface::Rect band{r.left, top, r.right, std::min(r.bottom, top + rows)};
                const int w = band.width() * scale, h = band.height() * scale;
                const size_t need = static_cast<size_t>(w) * h;
                if (need > room)
                    return false;   // not even one band fits: the screen is wider than the stage
                if (used + need > room) {
                    XSync(m_display, False);   // the server has read what is there
                    used = 0;
                }
                char* at = m_stage->data() + used * 4;
                m_bands.copy_scaled(screen, band, reinterpret_cast<uint32_t*>(at));
                XImage* image = shared_image(at, *m_stage, w, h);
                if (!image)
                    return false;
                XShmPutImage(m_display, m_window, m_gc, image, 0, 0, band.left * scale, band.top * scale,
                             static_cast<unsigned>(w), static_cast<unsigned>(h), False);
                drop(image);
                used += need;
            }
        }
        return true;
    }

    bool show_plain(const surface::Surface& screen, std::span<const surface::Rect> rects)
    {
        const int scale = m_bands.scale();
        bool put = false;
        for (const surface::Rect& r : rects)
            m_bands.each(screen, r, [&](const surface::Rect& band, const uint32_t* pixels, int pitch) {
                XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                                             reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)),
                                             static_cast<unsigned>(pitch), static_cast<unsigned>(band.height() * scale),
                                             32, pitch * 4);
                if (!image)
                    return;
                image->byte_order = kNativeOrder;
                XPutImage(m_display, m_window, m_gc, image, 0, 0, band.left * scale, band.top * scale,
                          static_cast<unsigned>(pitch), static_cast<unsigned>(band.height() * scale));
                drop(image);
                put = true;
            });
        XFlush(m_display);
        return put;
    }

    const x11::Session& m_session;
    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    GC m_gc{};
    ScaledBands m_bands;
    std::shared_ptr<Segments> m_segments;
    bool m_shared = false;   // the server takes shared memory
    std::unique_ptr<x11::SharedSegment> m_stage;
};

}  // namespace

std::unique_ptr<Presenter> make_x11_presenter(const x11::Session& session, int scale)
{
    return std::make_unique<X11Presenter>(session, scale);
}

}  // namespace display
