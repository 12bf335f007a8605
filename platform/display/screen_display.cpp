// The display base: the screen starts as the desktop, the desktop is drawn again on demand, and
// presents are counted.
#include "screen_display.h"

#include <algorithm>

namespace display {

// Holds the screen's pixels, a desktop picture made when first asked for, and the screen composed
// with windows where there are any. Starting or resizing the screen drops the desktop picture, so
// the next request draws it at the new size.
ScreenDisplay::ScreenDisplay(base::Clock& clock) : m_clock(clock) {}

// m_clock refers to the owned clock, so m_owned_clock has to be declared, and thus initialised,
// before it.
ScreenDisplay::ScreenDisplay(std::unique_ptr<base::Clock> clock) : m_owned_clock(std::move(clock)), m_clock(*m_owned_clock)
{
}

void ScreenDisplay::start_screen(int width, int height, DesktopSource desktop)
{
    m_desktop_source = std::move(desktop);
    m_desktop.reset();
    m_screen.resize(width, height);
    m_desktop_source(m_screen);
    m_screen.take_changes();
    m_screen.mark_changed(m_screen.bounds());
}

void ScreenDisplay::resize_screen(int width, int height)
{
    surface::Surface next;
    // The memory source is handed over before resize, so that the new pixels can come from it.
    next.use_memory(m_screen.memory_source());
    next.resize(width, height);
    // Only the overlap is copied: 800x600 to 1024x500 keeps 800 pixels of 500 rows.
    const int w = std::min(width, m_screen.width());
    for (int y = 0; y < std::min(height, m_screen.height()); ++y)
        std::copy_n(m_screen.row(y), w, next.row(y));
    m_screen = std::move(next);
    m_desktop.reset();
}

const surface::Surface& ScreenDisplay::desktop()
{
    if (!m_desktop) {
        m_desktop.emplace(m_screen.width(), m_screen.height());
        if (m_desktop_source)
            m_desktop_source(*m_desktop);
        m_desktop->take_changes();
    }
    return *m_desktop;
}

void ScreenDisplay::count_shown(const std::vector<surface::Rect>& rects)
{
    m_presented_bytes += static_cast<uint64_t>(covered_area(rects)) * 4;
}

bool ScreenDisplay::has_changes()
{
    return m_windows ? m_windows->has_changes() || m_screen.has_changes() : m_screen.has_changes();
}

const surface::Surface& ScreenDisplay::composed()
{
    if (!m_windows)
        return m_screen;
    if (!m_composed)
        m_composed.emplace();
    // The same surface is composed anew on each call, so a reference from an earlier call shows
    // the newer picture.
    m_windows->compose(m_screen, *m_composed);
    return *m_composed;
}

}  // namespace display
