// A Wayland client for the tests, driven by lines on stdin and answering "ok" on stdout once
// the compositor has handled each: a virtual pointer (moves, absolute places, clicks) and a
// window of one colour, as another program would open it.
//   at X Y      the pointer to X, Y on the whole layout
//   move DX DY  the pointer by DX, DY
//   click       the left button pressed and let go
//   press       the left button pressed (held until release)
//   release     the left button let go
//   window RGB  a toplevel filled with the colour (hex), mapped once the compositor sized it
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wlr-virtual-pointer-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

namespace {

// Carries out pointer and window commands read from stdin, one line at a time, and prints "ok"
// when a round trip shows the compositor has taken in the requests. At start the registry listener
// fills the shared Client with the bound globals, and a first "ok" tells the caller that the
// virtual pointer exists. A window command goes through open_window, which waits for a size and
// then calls draw; later configure events reach draw through the listeners. An unknown command or
// a lost connection ends the program with status 1.
struct Client {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    uint32_t time = 0;
};

// The listeners get this struct's address as their user data, so a Window must stay at one address
// for as long as its surface lives.
struct Window {
    Client* client = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    int width = 0, height = 0;
    uint32_t colour = 0;
    bool configured = false;
    bool mapped = false;
};

bool draw(Window& c);

// Runs once for each global during the first round trip in main; one that isn't offered leaves its
// pointer null. The compositor is bound at version 4 because draw uses wl_surface_damage_buffer,
// which came with that version.
const wl_registry_listener kRegistry = {
    .global =
        [](void* d, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
            Client& c = *static_cast<Client*>(d);
            const std::string what = interface;
            if (what == wl_compositor_interface.name)
                c.compositor = static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
            else if (what == wl_shm_interface.name)
                c.shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
            else if (what == xdg_wm_base_interface.name)
                c.wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(r, name, &xdg_wm_base_interface, 1));
            else if (what == zwlr_virtual_pointer_manager_v1_interface.name)
                c.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
                    wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

// Each draw makes a new buffer, and its release event is where it is destroyed: until then the
// compositor may still read the pixels.
const wl_buffer_listener kBuffer = {
    .release = [](void*, wl_buffer* b) { wl_buffer_destroy(b); },
};

const xdg_wm_base_listener kWmBase = {
    .ping = [](void*, xdg_wm_base* b, uint32_t serial) { xdg_wm_base_pong(b, serial); },
};

// Closes a configure sequence: the toplevel's event has already stored the size when this one
// comes. The ack must go out before the commit that answers it, so it precedes draw. Before the
// window is mapped only the flag is set, and open_window does the first draw.
const xdg_surface_listener kXdgSurface = {
    .configure =
        [](void* d, xdg_surface* s, uint32_t serial) {
            Window& c = *static_cast<Window*>(d);
            xdg_surface_ack_configure(s, serial);
            c.configured = true;
            if (c.mapped)   // tiled anew: a buffer of the new size
                draw(c);
        },
};

const xdg_toplevel_listener kToplevel = {
    .configure =
        [](void* d, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
            Window& c = *static_cast<Window*>(d);
            // A width or height of 0 leaves the choice to the client, so a configure of 0 x 0
            // gives a window of 300 x 200.
            c.width = w > 0 ? w : 300;
            c.height = h > 0 ? h : 200;
        },
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

bool open_window(Client& client, Window& c, uint32_t rgb)
{
    c.client = &client;
    c.colour = rgb;
    c.surface = wl_compositor_create_surface(client.compositor);
    c.xdg = xdg_wm_base_get_xdg_surface(client.wm_base, c.surface);
    xdg_surface_add_listener(c.xdg, &kXdgSurface, &c);
    c.toplevel = xdg_surface_get_toplevel(c.xdg);
    xdg_toplevel_add_listener(c.toplevel, &kToplevel, &c);
    xdg_toplevel_set_title(c.toplevel, "test window");
    // A commit without a buffer asks for the first configure; xdg-shell makes it a protocol error
    // to attach a buffer before that configure is acknowledged.
    wl_surface_commit(c.surface);
    while (!c.configured)
        if (wl_display_dispatch(client.display) < 0)
            return false;
    // Set before the first draw, so from here on each configure that is dispatched redraws the
    // window by itself.
    c.mapped = true;
    return draw(c);
}

bool draw(Window& c)
{
    // Four bytes a pixel and no padding between rows: 300 x 200 gives 240000 bytes, with a stride
    // of 1200.
    const size_t size = static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4;
    const int fd = memfd_create("test-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        return false;
    auto* pixels = static_cast<uint32_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (pixels == MAP_FAILED)
        return false;
    // XRGB8888 ignores the top byte, so the hex colour is stored as it is: ff0000 becomes
    // 0x00FF0000, red.
    for (size_t i = 0; i < size / 4; ++i)
        pixels[i] = c.colour;
    wl_shm_pool* pool = wl_shm_create_pool(c.client->shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, c.width, c.height, c.width * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
    // request was queued, so pool, descriptor and mapping can all go before the commit.
    wl_shm_pool_destroy(pool);
    close(fd);
    munmap(pixels, size);
    wl_buffer_add_listener(buffer, &kBuffer, nullptr);
    wl_surface_attach(c.surface, buffer, 0, 0);
    wl_surface_damage_buffer(c.surface, 0, 0, c.width, c.height);
    wl_surface_commit(c.surface);
    return true;
}

}  // namespace

int main()
{
    Client c;
    c.display = wl_display_connect(nullptr);
    if (!c.display) {
        std::fprintf(stderr, "test client: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    // The globals are announced during this round trip; the pointers tested below are still null
    // without it.
    wl_display_roundtrip(c.display);
    if (!c.compositor || !c.shm || !c.wm_base || !c.pointers) {
        std::fprintf(stderr, "test client: the compositor lacks a global it needs\n");
        return 1;
    }
    xdg_wm_base_add_listener(c.wm_base, &kWmBase, nullptr);
    c.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(c.pointers, nullptr);
    wl_display_roundtrip(c.display);
    std::cout << "ok" << std::endl;
    // Held by pointer because the vector moves its elements when it grows, while the listeners
    // keep the address of each Window.
    std::vector<std::unique_ptr<Window>> windows;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        // Event times are made up and only rise: 10 ms a command, which leaves room for the
        // click's release at +5 before the next command's time.
        c.time += 10;
        if (command == "at") {
            // W and H are the extents that X and Y are measured against: "at 100 100 640 480"
            // means 100/640 across and 100/480 down.
            uint32_t x = 0, y = 0, w = 0, h = 0;
            in >> x >> y >> w >> h;
            zwlr_virtual_pointer_v1_motion_absolute(c.pointer, c.time, x, y, w, h);
            zwlr_virtual_pointer_v1_frame(c.pointer);
        } else if (command == "move") {
            double dx = 0, dy = 0;
            in >> dx >> dy;
            zwlr_virtual_pointer_v1_motion(c.pointer, c.time, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
            zwlr_virtual_pointer_v1_frame(c.pointer);
        } else if (command == "click") {
            // Press and release go in separate frames, since a frame groups the events that belong
            // together as one.
            zwlr_virtual_pointer_v1_button(c.pointer, c.time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(c.pointer);
            zwlr_virtual_pointer_v1_button(c.pointer, c.time + 5, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(c.pointer);
        } else if (command == "press" || command == "release") {
            zwlr_virtual_pointer_v1_button(c.pointer, c.time, BTN_LEFT,
                                           command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(c.pointer);
        } else if (command == "window") {
            std::string hex;
            in >> hex;
            windows.push_back(std::make_unique<Window>());
            if (!open_window(c, *windows.back(), static_cast<uint32_t>(std::stoul(hex, nullptr, 16))))
                return 1;
        } else {
            std::fprintf(stderr, "test client: unknown command %s\n", command.c_str());
            return 1;
        }
        // Besides confirming the requests, this dispatches events that have come in, such as a
        // ping or a new size for an earlier window.
        if (wl_display_roundtrip(c.display) < 0)
            return 1;
        std::cout << "ok" << std::endl;
    }
    return 0;
}
