// Exposure: a change of geometry, visibility or z-order invalidates what it uncovers.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"
#include "gdi_view.h"

namespace user {

// Brackets the change: what the window covered before and covers after on its surface decides
// what is painted again, on it and on the windows below; and the desktop hears of it.
class ExposeGuard {
public:
    explicit ExposeGuard(Window& w);
    ~ExposeGuard();
    ExposeGuard(const ExposeGuard&) = delete;
    ExposeGuard& operator=(const ExposeGuard&) = delete;
    void moved() { m_moved = true; }         // its old pixels are no good where it is now
    void suppress() { m_suppressed = true; }  // SWP_NOREDRAW: nothing is invalidated
private:
    HWND m_hwnd;
    const gdi::Surface* m_surface;
    gdi::Point m_origin;    // where the surface lay on the screen
    gdi::Region m_before;   // in the coordinates of the surface
    gdi::Rect m_rect;       // the window, likewise
    bool m_moved = false;
    bool m_suppressed = false;
};

}  // namespace user
