// What every display keeps: its clock, the screen, the desktop picture (drawn again when asked
// for rather than kept), how the run ended, and how much it has presented.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/desktop.h"
#include "platform/display/display.h"
#include "platform/display/run_end.h"

namespace display {

class ScreenDisplay : public Display, public RunEnd {
public:
    surface::Surface& screen() override { return m_screen; }
    const surface::Surface& screen() const { return m_screen; }
    const surface::Surface& desktop() override;
    kernel::Clock& clock() override { return m_clock; }

    // Lines for the user about how the display started (a picture it could not read, ...); the
    // launcher prints them once, right after opening it.
    std::vector<std::string> take_notices() { return std::exchange(m_notices, {}); }
    // The module has returned: what the display still owes (snapshots), and what went wrong.
    virtual void finish() {}
    virtual std::vector<std::string> problems() const { return {}; }

    int present_count() const { return m_presents; }
    // Bytes of screen pixels presented, each changed pixel once per present however many
    // drawing steps touched it.
    uint64_t presented_bytes() const { return m_presented_bytes; }

protected:
    explicit ScreenDisplay(kernel::Clock& clock);
    explicit ScreenDisplay(std::unique_ptr<kernel::Clock> clock);

    // Makes the screen and draws the desktop on it: the first frame.
    void start_screen(int width, int height, DesktopSource desktop);
    // A new size: what fits of the old picture stays at the top left, the rest is black, and
    // the desktop picture will be drawn again at the new size.
    void resize_screen(int width, int height);
    // The screen's changes since the last present, as rectangles that do not overlap, counted.
    std::vector<surface::Rect> take_presentable();
    void notice(std::string line) { m_notices.push_back(std::move(line)); }

private:
    std::unique_ptr<kernel::Clock> m_owned_clock;
    kernel::Clock& m_clock;
    surface::Surface m_screen;
    DesktopSource m_desktop_source;
    std::optional<surface::Surface> m_desktop;
    std::vector<std::string> m_notices;
    int m_presents = 0;
    uint64_t m_presented_bytes = 0;
};

}  // namespace display
