// SDL's window surface: the changed bands converted into it, then exactly those rectangles
// updated on the desktop (with SDL's framebuffer acceleration off, no texture in between).
#include "surface_presenter.h"

#include <SDL.h>
#include <vector>

namespace display {

namespace {

class SurfacePresenter final : public Presenter {
public:
    SurfacePresenter(SDL_Window* window, int scale) : m_window(window), m_bands(scale) {}

    bool show(const surface::Surface& screen, std::span<const surface::Rect> rects) override
    {
        // Asked for each time: SDL makes a new one when the window's size changed.
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (!target)
            return false;
        const int scale = m_bands.scale();
        m_updated.clear();
        for (const surface::Rect& r : rects)
            m_bands.each(screen, r, [&](const surface::Rect& band, const uint32_t* pixels, int pitch) {
                SDL_Rect out{band.left * scale, band.top * scale, band.width() * scale, band.height() * scale};
                SDL_Rect clip{0, 0, target->w, target->h};
                SDL_Rect in;
                if (!SDL_IntersectRect(&out, &clip, &in))
                    return;
                const uint32_t* from = pixels + static_cast<size_t>(in.y - out.y) * pitch + (in.x - out.x);
                auto* to = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(in.y) * target->pitch +
                           static_cast<size_t>(in.x) * target->format->BytesPerPixel;
                SDL_ConvertPixels(in.w, in.h, SDL_PIXELFORMAT_RGB888, from, pitch * 4, target->format->format, to,
                                  target->pitch);
                m_updated.push_back(in);
            });
        return !m_updated.empty() &&
               SDL_UpdateWindowSurfaceRects(m_window, m_updated.data(), static_cast<int>(m_updated.size())) == 0;
    }

private:
    SDL_Window* m_window;
    ScaledBands m_bands;
    std::vector<SDL_Rect> m_updated;
};

}  // namespace

std::unique_ptr<Presenter> make_surface_presenter(SDL_Window* window, int scale)
{
    return std::make_unique<SurfacePresenter>(window, scale);
}

}  // namespace display
