// Desktop windows on SDL: a borderless SDL window for each, made, shown, placed, stacked and
// focused on the desktop (on X11 partly through Xlib, where SDL waits on the window manager),
// each presented through a presenter of its own; and which of them an SDL event is about.
// No SDL types here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/display/window_set.h"

struct _XDisplay;

namespace display {

class Presenter;
namespace x11 {
class Session;
}

class SdlWindows final : public WindowSet {
public:
    // Each screen pixel as scale x scale desktop pixels; on X11 the Xlib side is used.
    SdlWindows(int scale, bool x11);
    ~SdlWindows() override;
    SdlWindows(const SdlWindows&) = delete;
    SdlWindows& operator=(const SdlWindows&) = delete;

    WindowId create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind) override;
    void destroy(WindowId id) override;
    void show(WindowId id, bool shown) override;
    void place(WindowId id, const surface::Rect& rect) override;
    void set_title(WindowId id, const std::string& title) override;
    void stack(std::span<const WindowId> front_to_back) override;
    void activate(WindowId id) override;

    bool present(WindowId id, const surface::Surface& surface, std::span<const surface::Rect> rects);

    // The desktop window an SDL window (by SDL's id) or an X window shows; 0 for none of ours.
    WindowId by_sdl_id(uint32_t sdl_id) const;
    WindowId by_x_window(unsigned long xwindow) const;
    // A point in the window, in desktop pixels, on the screen; corner: where the window's corner
    // was on the desktop when the point was taken, if known, else where the platform has it.
    surface::Point to_screen(WindowId id, int x, int y, std::optional<surface::Point> corner) const;
    // The desktop says the window's corner is at x, y (desktop pixels): its screen position when
    // that is not where the platform has it, which it takes as the window's place from now on.
    std::optional<surface::Point> moved(WindowId id, int x, int y);
    // X11: the X window was mapped (one that was asked back takes the keyboard now).
    void mapped(unsigned long xwindow);
    // SDL's X connection, once a window is there to tell it; nullptr elsewhere.
    _XDisplay* x_connection() const { return m_x_connection; }

private:
    struct Native;
    Native* native(WindowId id);
    void restack();

    int m_scale;
    bool m_x11;
    _XDisplay* m_x_connection = nullptr;
    std::map<WindowId, std::unique_ptr<Native>> m_native;
    std::vector<WindowId> m_shown_order;   // the shown windows, front first, as the desktop has them
    WindowId m_focus_owed = 0;             // activated while minimized: takes the keyboard once back
};

}  // namespace display
