// Shared-memory buffers from a memfd, the copy of changed rectangles into them (each pixel
// repeated to the factor), and their damage.
#include "shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace display::wl {

namespace {

// More missed rectangles than this are one: the copy of their union costs less than the list.
constexpr size_t kMaxStale = 32;

// Keeps a list of at most kMaxStale rectangles: the 33rd makes all of them collapse into their one
// bounding rectangle. That may cover unchanged pixels, which costs copying but loses nothing.
void add_rect(std::vector<surface::Rect>& list, const surface::Rect& r)
{
    if (r.empty())
        return;
    list.push_back(r);
    if (list.size() > kMaxStale) {
        surface::Rect all;
        for (const surface::Rect& x : list)
            all = all.united(x);
        list.assign(1, all);
    }
}

const wl_buffer_listener kBuffer = {
    .release = [](void* d, wl_buffer* b) { static_cast<ShmBuffers*>(d)->on_release(b); },
};

}  // namespace

ShmBuffers::~ShmBuffers() { release_all(); }

// Leaves the object as before make(), so it serves the destructor and a repeated make() alike.
// Shows still waiting are dropped.
void ShmBuffers::release_all()
{
    for (Buffer& b : m_buffers) {
        if (b.buffer)
            wl_buffer_destroy(b.buffer);
        b = Buffer{};
    }
    if (m_map)
        munmap(m_map, m_map_size);
    m_map = nullptr;
    m_pending.clear();
}

bool ShmBuffers::make(wl_shm* shm, int width, int height, int factor)
{
    release_all();
    m_width = width;
    m_height = height;
    m_factor = std::max(1, factor);
    // Four bytes a pixel, both buffers in one mapping. At 1920 x 1080 one is 8,294,400 bytes,
    // which is also where the second begins.
    const size_t one = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    m_map_size = one * 2;
    const int fd = memfd_create("tessaring-screen", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(m_map_size)) != 0) {
        close(fd);
        return false;
    }
    m_map = mmap(nullptr, m_map_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (m_map == MAP_FAILED) {
        // MAP_FAILED is not null, and the other methods take a null m_map to mean no memory.
        m_map = nullptr;
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(m_map_size));
    for (int i = 0; i < 2; ++i) {
        Buffer& b = m_buffers[i];
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one) * i, width, height, width * 4,
                                             WL_SHM_FORMAT_XRGB8888);
        b.pixels = reinterpret_cast<uint32_t*>(static_cast<char*>(m_map) + one * static_cast<size_t>(i));
        wl_buffer_add_listener(b.buffer, &kBuffer, this);
        // Nothing drawn yet: all of it is to be copied.
        b.stale.assign(1, {0, 0, (width + m_factor - 1) / m_factor, (height + m_factor - 1) / m_factor});
    }
    // The buffers keep the pool's memory alive, and the mapping outlasts its descriptor, so
    // neither handle is needed any longer.
    wl_shm_pool_destroy(pool);
    close(fd);
    return true;
}

void ShmBuffers::on_release(wl_buffer* buffer)
{
    for (Buffer& b : m_buffers)
        if (b.buffer == buffer)
            b.busy = false;
}

// Copies one rectangle, given in picture pixels relative to origin, and enlarges it by the factor.
void ShmBuffers::copy(Buffer& b, const surface::Surface& from, surface::Point origin, const surface::Rect& rect)
{
    const int f = m_factor;
    // Rounded up, so a partly visible last pixel counts: 5 buffer pixels at factor 2 are 3 picture
    // pixels.
    const surface::Rect local{0, 0, (m_width + f - 1) / f, (m_height + f - 1) / f};
    // The picture's own bounds seen from origin: with origin.x 960 and a width of 1920 they run
    // from -960 to 960.
    const surface::Rect r = rect.intersected(local).intersected(
        {-origin.x, -origin.y, from.width() - origin.x, from.height() - origin.y});
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* src = from.row(y + origin.y) + origin.x + r.left;
        uint32_t* first = b.pixels + static_cast<size_t>(y * f) * static_cast<size_t>(m_width);
        if (f == 1) {
            std::memcpy(first + r.left, src, static_cast<size_t>(r.width()) * 4);
            continue;
        }
        uint32_t* dst = first + r.left * f;
        // Cuts the last enlarged pixel at the buffer's edge. In the 5-wide case r.right * f is 6,
        // end is 5, and dst[4] takes src[2].
        const int end = std::min(r.right * f, m_width) - r.left * f;
        for (int x = 0; x < end; ++x)
            dst[x] = src[x / f];
        // The row just enlarged is repeated for the other f - 1 rows, stopping at the bottom edge.
        for (int k = 1; k < f && y * f + k < m_height; ++k)
            std::memcpy(first + static_cast<size_t>(k) * static_cast<size_t>(m_width) + r.left * f, dst,
                        static_cast<size_t>(end) * 4);
    }
}

void ShmBuffers::show(wl_surface* surface, const surface::Surface& from, surface::Point origin,
                      std::span<const surface::Rect> rects)
{
    for (const surface::Rect& r : rects)
        add_rect(m_pending, r);
    show_pending(surface, from, origin);
}

// Does nothing without waiting rectangles or memory. The pixels are taken from the picture as it
// is now, not as it was when the rectangles were queued.
void ShmBuffers::show_pending(wl_surface* surface, const surface::Surface& from, surface::Point origin)
{
    if (m_pending.empty() || !m_map)
        return;
    Buffer* free = nullptr;
    for (Buffer& b : m_buffers)
        if (!b.busy)
            free = &b;
    if (!free)
        return;   // on_release, then show_pending
    // First what this buffer missed while the other was shown. These areas get no damage below,
    // since they reached the surface with the other buffer.
    for (const surface::Rect& r : free->stale)
        copy(*free, from, origin, r);
    free->stale.clear();
    // Each new rectangle is copied here and noted as missed by the other buffer, even if that one
    // is still held.
    for (const surface::Rect& r : m_pending) {
        copy(*free, from, origin, r);
        for (Buffer& other : m_buffers)
            if (&other != free)
                add_rect(other.stale, r);
        wl_surface_damage_buffer(surface, r.left * m_factor, r.top * m_factor, r.width() * m_factor,
                                 r.height() * m_factor);
    }
    m_pending.clear();
    wl_surface_attach(surface, free->buffer, 0, 0);
    wl_surface_commit(surface);
    // From the commit on the compositor may read the buffer, so it is not written again until
    // on_release().
    free->busy = true;
}

}  // namespace display::wl
