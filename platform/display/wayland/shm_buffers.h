// Two wl_shm buffers for one surface, each kept up to date with the rectangles it missed while
// the other was shown, so a present copies and damages only what changed.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/surface/surface.h"

namespace display::wl {

class ShmBuffers {
public:
    ShmBuffers() = default;
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    // Buffers of width x height pixels, showing a part of a picture each of whose pixels is
    // factor x factor of theirs. false: no shared memory.
    bool make(wl_shm* shm, int width, int height, int factor);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Shows the rectangles of from (in its own pixels, origin at the buffer's top-left corner)
    // on the surface and commits it. With both buffers still held by the compositor they wait
    // for the next release (a pending show).
    void show(wl_surface* surface, const surface::Surface& from, surface::Point origin,
              std::span<const surface::Rect> rects);
    // A buffer came back: what waited is shown now.
    bool pending() const { return !m_pending.empty(); }
    void show_pending(wl_surface* surface, const surface::Surface& from, surface::Point origin);

    void on_release(wl_buffer* b);   // for the listener

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;
        bool busy = false;
        std::vector<surface::Rect> stale;   // in the picture's pixels, relative to origin
    };
    void copy(Buffer& b, const surface::Surface& from, surface::Point origin, const surface::Rect& r);
    void release_all();

    Buffer m_buffers[2];
    void* m_map = nullptr;
    size_t m_map_size = 0;
    int m_width = 0, m_height = 0, m_factor = 1;
    std::vector<surface::Rect> m_pending;
};

}  // namespace display::wl
