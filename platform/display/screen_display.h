// What every display keeps: its clock, the screen, the desktop picture (drawn again when asked
// for rather than kept), the desktop windows where it has them, how the run ended, and how much
// it has presented.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/desktop.h"
#include "platform/display/disjoint.h"
#include "platform/display/display.h"
#include "platform/display/run_end.h"
#include "platform/display/window_set.h"

namespace display {

class ScreenDisplay : public Display, public RunEnd {
public:
    surface::Surface& screen() override { return m_screen; }
    const surface::Surface& screen() const { return m_screen; }
    const surface::Surface& desktop() override;
    base::Clock& clock() override { return m_clock; }
    DesktopWindows* windows() override { return m_windows; }
    bool has_changes() override;
    const surface::Surface& composed() override;

    // Lines for the user about how the display started (a picture it could not read, ...); the
    // launcher prints them once, right after opening it.
    std::vector<std::string> take_notices() { return std::exchange(m_notices, {}); }
    // The module has returned: what the display still owes (snapshots), and what went wrong.
    virtual void finish() {}
    virtual std::vector<std::string> problems() const { return {}; }

    // Presents that reached the screen: one the display had to drop is not counted.
    int present_count() const { return m_presents; }
    // Bytes of screen pixels presented, each changed pixel once per present however many
    // drawing steps touched it; only what reached the screen counts.
    uint64_t presented_bytes() const { return m_presented_bytes; }

protected:
    explicit ScreenDisplay(base::Clock& clock);
    explicit ScreenDisplay(std::unique_ptr<base::Clock> clock);

    // Where the screen's pixels are to live from the next start or resize on (none: the heap).
    void screen_memory(surface::PixelSource source) { m_screen.use_memory(std::move(source)); }
    // Makes the screen and draws the desktop on it: the first frame.
    void start_screen(int width, int height, DesktopSource desktop);
    // A new size: what fits of the old picture stays at the top left, the rest is black, and
    // the desktop picture will be drawn again at the new size.
    void resize_screen(int width, int height);
    // From now on each top-level window draws on a desktop window of its own, kept in set; the
    // screen is no longer shown.
    void use_windows(WindowSet& set) { m_windows = &set; }
    // What changed since the last present, each surface's changes as rectangles that do not
    // overlap: show(id, surface, rects) for the screen (id 0) or, with desktop windows, for each
    // shown window that changed. show says whether they reached the screen; only those count.
    template <class Show>
    void present_changes(Show&& show);
    void notice(std::string line) { m_notices.push_back(std::move(line)); }

private:
    void count_shown(const std::vector<surface::Rect>& rects);

    std::unique_ptr<base::Clock> m_owned_clock;
    base::Clock& m_clock;
    surface::Surface m_screen;
    DesktopSource m_desktop_source;
    std::optional<surface::Surface> m_desktop;
    std::vector<std::string> m_notices;
    WindowSet* m_windows = nullptr;
    std::optional<surface::Surface> m_composed;   // made when asked for: a recording's picture
    int m_presents = 0;
    uint64_t m_presented_bytes = 0;
};

template <class Show>
void ScreenDisplay::present_changes(Show&& show)
{
    bool shown = false;
    auto take = [&](WindowId id, surface::Surface& s) {
        if (!s.has_changes())
            return;
        const std::vector<surface::Rect> rects = disjoint(s.take_changes());
        if (show(id, s, rects)) {
            count_shown(rects);
            shown = true;
        }
    };
    if (!m_windows) {
        take(0, m_screen);
    } else {
        m_screen.take_changes();   // what GetDC(NULL) drew is nowhere on the desktop
        m_windows->take_layout_change();
        for (WindowId id : m_windows->stacking())
            if (WindowSet::Entry* e = m_windows->find(id); e && e->shown)
                take(id, e->surface);
    }
    if (shown)
        ++m_presents;
}

}  // namespace display
