// One screencopy frame per output into a shared-memory buffer, then resampled (nearest pixel)
// into the output's area of the screen.
#include "screencopy.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include <wlr-screencopy-unstable-v1-client-protocol.h>

namespace display::wl {

namespace {

// Takes one picture of several outputs. read_outputs requests a frame for each, and the listener
// records in its Capture what the compositor says of it. Once the buffer is described, start_copy
// makes a matching one and asks for the copy, which ends as Ready or Failed. When all are Ready,
// put scales each into its area of the result. It is all or nothing: one failure, a timeout or a
// lost connection gives no picture. A Capture owns its frame, buffer and mapping, and must not
// move, since the listener holds its address.
struct Capture {
    OutputArea where;
    zwlr_screencopy_frame_v1* frame = nullptr;
    uint32_t format = 0, width = 0, height = 0, stride = 0;
    bool described = false;   // the buffer's format is known (buffer_done, or before v3 the buffer event)
    bool copying = false;
    bool y_invert = false;
    enum class State { Waiting, Ready, Failed } state = State::Waiting;
    wl_buffer* buffer = nullptr;
    void* map = nullptr;
    size_t size = 0;

    ~Capture()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (map)
            munmap(map, size);
        if (frame)
            zwlr_screencopy_frame_v1_destroy(frame);
    }
};

Capture& cap(void* d) { return *static_cast<Capture*>(d); }

// All four have 32 bits a pixel and differ only in the order of red and blue and in whether the
// top byte is alpha. put() relies on this, so another format needs a change there too.
bool readable_format(uint32_t f)
{
    return f == WL_SHM_FORMAT_XRGB8888 || f == WL_SHM_FORMAT_ARGB8888 || f == WL_SHM_FORMAT_XBGR8888 ||
           f == WL_SHM_FORMAT_ABGR8888;
}

const zwlr_screencopy_frame_v1_listener kFrame = {
    .buffer =
        [](void* d, zwlr_screencopy_frame_v1* f, uint32_t format, uint32_t w, uint32_t h, uint32_t stride) {
            // The width test lets the first offer in: format starts at 0, which is
            // WL_SHM_FORMAT_ARGB8888 and would already pass as readable.
            Capture& c = cap(d);
            // Several formats may be offered (v3): the first one we can read is taken.
            if (!readable_format(c.format) || c.width == 0) {
                c.format = format;
                c.width = w;
                c.height = h;
                c.stride = stride;
            }
            if (zwlr_screencopy_frame_v1_get_version(f) < 3)
                c.described = true;
        },
    .flags = [](void* d, zwlr_screencopy_frame_v1*,
                uint32_t flags) { cap(d).y_invert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT; },
    .ready = [](void* d, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { cap(d).state = Capture::State::Ready; },
    .failed = [](void* d, zwlr_screencopy_frame_v1*) { cap(d).state = Capture::State::Failed; },
    .damage = [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
    .buffer_done = [](void* d, zwlr_screencopy_frame_v1*) { cap(d).described = true; },
};

bool start_copy(Connection& conn, Capture& c)
{
    // Set before anything can fail, so that the loop in read_outputs tries each capture just once.
    c.copying = true;
    // A row has to hold 4 bytes for each pixel: a width of 1920 needs a stride of at least 7680,
    // or put() would read past its end.
    if (!readable_format(c.format) || c.width == 0 || c.height == 0 || c.stride < c.width * 4)
        return false;
    c.size = static_cast<size_t>(c.stride) * c.height;
    const int fd = memfd_create("tessaring-desktop", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(c.size)) != 0) {
        close(fd);
        return false;
    }
    // Read only on this side; the compositor writes through its own mapping of the same memory.
    c.map = mmap(nullptr, c.size, PROT_READ, MAP_SHARED, fd, 0);
    if (c.map == MAP_FAILED) {
        // MAP_FAILED is not null, and the destructor would try to unmap it.
        c.map = nullptr;
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(conn.shm(), fd, static_cast<int32_t>(c.size));
    c.buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<int32_t>(c.width), static_cast<int32_t>(c.height),
                                         static_cast<int32_t>(c.stride), c.format);
    // The buffer keeps the pool's memory alive, and neither the mapping nor the queued request
    // needs this descriptor any more.
    wl_shm_pool_destroy(pool);
    close(fd);
    zwlr_screencopy_frame_v1_copy(c.frame, c.buffer);
    return true;
}

void put(const Capture& c, surface::Surface& into)
{
    // Only the loops are clipped to the picture. The scaling below uses the whole area, so an
    // output that is partly outside keeps its proportions.
    const surface::Rect a = c.where.area.intersected(into.bounds());
    const bool bgr = c.format == WL_SHM_FORMAT_XBGR8888 || c.format == WL_SHM_FORMAT_ABGR8888;
    const int aw = c.where.area.width(), ah = c.where.area.height();
    for (int y = a.top; y < a.bottom; ++y) {
        // Nearest row, rounded down: in an area 540 high at top 0, y = 100 of a 2160-row frame
        // reads row 400. The 64-bit product keeps large sizes from overflowing.
        uint32_t sy = static_cast<uint32_t>((y - c.where.area.top) * static_cast<int64_t>(c.height) / ah);
        // The frame is stored bottom row first: with 2160 rows, row 400 is found at 1759.
        if (c.y_invert)
            sy = c.height - 1 - sy;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const char*>(c.map) + sy * c.stride);
        uint32_t* dst = into.row(y);
        for (int x = a.left; x < a.right; ++x) {
            uint32_t p = src[(x - c.where.area.left) * static_cast<int64_t>(c.width) / aw];
            // Swaps red and blue and leaves green in place: 0x112233 becomes 0x332211.
            if (bgr)
                p = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
            // Drops the top byte, which is alpha or undefined padding depending on the format.
            dst[x] = p & 0xFFFFFF;
        }
    }
}

}  // namespace

std::optional<surface::Surface> read_outputs(Connection& conn, std::span<const OutputArea> outputs, int width,
                                             int height, int timeout_ms)
{
    if (!conn.screencopy() || outputs.empty())
        return std::nullopt;
    std::vector<std::unique_ptr<Capture>> caps;
    for (const OutputArea& o : outputs) {
        auto c = std::make_unique<Capture>();
        c->where = o;
        // The 0 leaves the mouse pointer out of the picture.
        c->frame = zwlr_screencopy_manager_v1_capture_output(conn.screencopy(), 0, o.output->output);
        zwlr_screencopy_frame_v1_add_listener(c->frame, &kFrame, c.get());
        caps.push_back(std::move(c));
    }
    // One deadline for all outputs together, not one for each.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        bool waiting = false;
        for (auto& c : caps) {
            if (c->state == Capture::State::Failed)
                return std::nullopt;
            // Returning from here or from any other exit releases every capture through its
            // destructor.
            if (c->described && !c->copying && !start_copy(conn, *c))
                return std::nullopt;
            waiting |= c->state == Capture::State::Waiting;
        }
        if (!waiting)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // pump() also sends the copy requests queued in this pass. Less than a whole millisecond
        // left counts as a timeout.
        if (left.count() <= 0 || !conn.pump(static_cast<int>(left.count())))
            return std::nullopt;
    }
    surface::Surface picture(width, height);
    for (const auto& c : caps)
        put(*c, picture);
    return picture;
}

}  // namespace display::wl
