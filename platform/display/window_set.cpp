// The desktop windows' bookkeeping, and the composed picture of them over the screen.
#include "window_set.h"

#include <algorithm>
#include <utility>

namespace display {

// Keeps the desktop windows as entries in a map by id, next to a front-first list of the same ids
// that creation and destruction update together. Ids count up from 1, so 0 can mean no owner or no
// active window, and an unknown id is ignored. Layout changes raise one flag, while drawing is
// recorded by each window's surface; has_changes looks at both, and compose paints the shown
// windows over a copy of the screen.
WindowId WindowSet::create(const surface::Rect& rect, const std::string& title, WindowId owner, Kind kind)
{
    const WindowId id = m_next++;
    Entry& e = m_entries[id];
    e.rect = rect;
    e.title = title;
    e.owner = find(owner) ? owner : 0;
    e.kind = kind;
    e.surface.resize(rect.width(), rect.height());
    m_stacking.insert(m_stacking.begin(), id);   // a new window comes up in front, as on a desktop
    return id;
}

void WindowSet::destroy(WindowId id)
{
    const Entry* e = find(id);
    if (!e)
        return;
    // Read before the erase, which frees the entry e points to. Removing a hidden window alters
    // nothing visible, so it raises no flag.
    m_layout_changed = m_layout_changed || e->shown;
    m_entries.erase(id);
    std::erase(m_stacking, id);
    if (m_active == id)
        m_active = 0;
}

WindowSet::Entry* WindowSet::find(WindowId id)
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

const WindowSet::Entry* WindowSet::find(WindowId id) const
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

surface::Surface* WindowSet::surface(WindowId id)
{
    Entry* e = find(id);
    return e ? &e->surface : nullptr;
}

void WindowSet::show(WindowId id, bool shown)
{
    Entry* e = find(id);
    if (!e || e->shown == shown)
        return;
    e->shown = shown;
    m_layout_changed = true;
    // What it showed on the desktop went with it: all of it is new there.
    if (shown)
        e->surface.mark_changed(e->surface.bounds());
}

void WindowSet::place(WindowId id, const surface::Rect& rect)
{
    Entry* e = find(id);
    if (!e || e->rect == rect)
        return;
    // Compared while e->rect still holds the old place; a pure move does not touch the surface, so
    // its pixels stay.
    if (rect.width() != e->rect.width() || rect.height() != e->rect.height())
        e->surface.resize(rect.width(), rect.height());
    e->rect = rect;
    m_layout_changed = m_layout_changed || e->shown;
}

void WindowSet::set_title(WindowId id, const std::string& title)
{
    if (Entry* e = find(id))
        e->title = title;
}

// With stacking 3, 2, 1, the call {1, 9, 1} drops the unknown 9 and the second 1, then appends 3
// and 2, giving 1, 3, 2.
void WindowSet::stack(std::span<const WindowId> front_to_back)
{
    std::vector<WindowId> order;
    for (WindowId id : front_to_back)
        if (find(id) && std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    for (WindowId id : m_stacking)   // those the platform did not name keep their order, behind
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    if (order != m_stacking)
        m_layout_changed = true;
    m_stacking = std::move(order);
}

void WindowSet::activate(WindowId id)
{
    if (find(id))
        m_active = id;
}

bool WindowSet::has_changes() const
{
    if (m_layout_changed)
        return true;
    // Drawing in a hidden window does not count here; show marks its whole surface changed when it
    // appears.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const auto& kv) { return kv.second.shown && kv.second.surface.has_changes(); });
}

void WindowSet::compose(const surface::Surface& screen, surface::Surface& into) const
{
    if (into.width() != screen.width() || into.height() != screen.height())
        into.resize(screen.width(), screen.height());
    std::copy(screen.pixels().begin(), screen.pixels().end(), into.pixels().begin());
    for (auto it = m_stacking.rbegin(); it != m_stacking.rend(); ++it) {
        const Entry* e = find(*it);
        if (!e || !e->shown)
            continue;
        // Clipped to the screen: a window with left -10 gets at.left 0, so its rows are copied
        // from column 10 on.
        const surface::Rect at = e->rect.intersected(into.bounds());
        for (int y = at.top; y < at.bottom; ++y)
            std::copy_n(e->surface.row(y - e->rect.top) + (at.left - e->rect.left), at.width(), into.row(y) + at.left);
    }
    into.take_changes();
}

}  // namespace display
