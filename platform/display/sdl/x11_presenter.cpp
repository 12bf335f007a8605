// XPutImage of each changed band: the pixels go through the connection once, only where they
// changed, and nothing but a small band buffer is held for it.
#include "x11_presenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <bit>

namespace display {

namespace {

class X11Presenter final : public Presenter {
public:
    X11Presenter(const x11::Session& session, int scale)
        : m_display(session.display()), m_window(session.window()), m_visual(static_cast<Visual*>(session.visual())),
          m_depth(session.depth()), m_bands(scale)
    {
        m_gc = XCreateGC(m_display, m_window, 0, nullptr);
    }
    ~X11Presenter() override { XFreeGC(m_display, m_gc); }

    bool show(const surface::Surface& screen, std::span<const surface::Rect> rects) override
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
                image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
                XPutImage(m_display, m_window, m_gc, image, 0, 0, band.left * scale, band.top * scale,
                          static_cast<unsigned>(pitch), static_cast<unsigned>(band.height() * scale));
                image->data = nullptr;   // the band buffer is not the image's to free
                XDestroyImage(image);
                put = true;
            });
        XFlush(m_display);
        return put;
    }

private:
    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    GC m_gc{};
    ScaledBands m_bands;
};

}  // namespace

std::unique_ptr<Presenter> make_x11_presenter(const x11::Session& session, int scale)
{
    return std::make_unique<X11Presenter>(session, scale);
}

}  // namespace display
