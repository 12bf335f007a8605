// Exposure: what a change of geometry, visibility or z-order uncovers is painted again.
#include "expose.h"

#include "input.h"
#include "paint.h"
#include "visible.h"
#include "window.h"
#include "window_dc.h"

namespace user {

ExposeGuard::ExposeGuard(Window& w) : m_hwnd(w.hwnd), m_before(footprint(w)) {}

ExposeGuard::~ExposeGuard()
{
    Window* w = find_window(m_hwnd);
    const gdi::Region after = w ? footprint(*w) : gdi::Region{};
    if (m_moved || !(after == m_before))
        note_layout_change();
    if (m_suppressed) {
        refresh_dcs();
        return;
    }
    // What the window no longer covers shows the windows below; what it newly shows is its own.
    gdi::Region exposed = m_before;
    exposed.subtract(after);
    if (w && m_moved) {
        invalidate_all(*w);
    } else {
        gdi::Region fresh = after;
        fresh.subtract(m_before);
        exposed.add(fresh);
    }
    invalidate_screen(exposed);
    refresh_dcs();
}

}  // namespace user
