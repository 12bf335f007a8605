// Desktop windows kept in memory: each one's place, title, owner, visibility and surface, their
// stacking, which one has the keyboard, and the run's look composed from them. A display on a
// real desktop derives from it and does the same there.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"

namespace display {

class WindowSet : public DesktopWindows {
public:
    struct Entry {
        surface::Rect rect;   // screen pixels
        std::string title;
        WindowId owner = 0;
        Kind kind = Kind::Normal;
        bool shown = false;
        surface::Surface surface;
    };

    WindowId create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind) override;
    void destroy(WindowId id) override;
    surface::Surface* surface(WindowId id) override;
    void show(WindowId id, bool shown) override;
    void place(WindowId id, const surface::Rect& rect) override;
    void set_title(WindowId id, const std::string& title) override;
    void stack(std::span<const WindowId> front_to_back) override;
    void activate(WindowId id) override;

    Entry* find(WindowId id);
    const Entry* find(WindowId id) const;
    const std::vector<WindowId>& stacking() const { return m_stacking; }   // front first
    WindowId active() const { return m_active; }

    // A shown window has drawn something, or a window was shown, hidden, moved or restacked.
    bool has_changes() const;
    // Whether windows were shown, hidden, moved or restacked since the last call.
    bool take_layout_change() { return std::exchange(m_layout_changed, false); }
    // The screen with the shown windows over it at their places, back to front.
    void compose(const surface::Surface& screen, surface::Surface& into) const;

private:
    std::map<WindowId, Entry> m_entries;   // a map: the surfaces stay where USER's DCs point
    std::vector<WindowId> m_stacking;
    WindowId m_next = 1;
    WindowId m_active = 0;
    bool m_layout_changed = false;
};

}  // namespace display
