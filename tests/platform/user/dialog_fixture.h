// A task with test dialog templates on a headless 640x480 screen and a virtual clock, with
// scripted keys and clicks and a pump for modeless dialogs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/windows.h"
#include "platform/base/state.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "platform/user/user.h"
#include "tests/platform/user/dialog_templates.h"
#include "tests/support/dialog_pump.h"
#include "tests/support/scratch_dir.h"

namespace dialog_test {

class Env {
public:
    explicit Env(std::vector<kernel::DialogTemplate> dialogs)
        : m_dialogs(std::move(dialogs)),
          m_clock(1000000),
          m_desktop(640, 480, 0x008080),
          m_display(640, 480, m_clock, m_desktop)
    {
        kernel::set_windows_directory(m_dir.path());
        base::set_clock(&m_clock);
        user::reset_for_tests();
        display::set_current(&m_display);
        m_image = kernel::ModuleImage{"DIALOG-TEST", "dialog tests", 4000, 5000, nullptr, {}, {}, m_dialogs, {}};
        m_task = std::make_unique<kernel::TaskScope>(m_image);
    }
    ~Env()
    {
        user::reset_for_tests();
        m_task.reset();
        display::set_current(nullptr);
        base::reset_for_tests();
        kernel::set_windows_directory("");
    }

    HINSTANCE instance() const { return m_task->instance(); }
    // A top-level window whose procedure is DefWindowProc alone.
    HWND plain_window(DWORD style, int x, int y, int cx, int cy)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProc(h, m, w, l); };
        wc.hInstance = instance();
        wc.lpszClassName = "Plain";
        RegisterClass(&wc);   // fails harmlessly once it is there
        return CreateWindow("Plain", "", style, x, y, cx, cy, 0, 0, instance(), nullptr);
    }
    display::HeadlessDisplay& display() { return m_display; }
    gdi::Surface& screen() { return m_display.screen(); }
    uint32_t now() const { return m_clock.now_ms(); }

    // Input one millisecond apart from the last queued, so that each event's key state is
    // the current one while its message is handled.
    void key(WPARAM vk, uint8_t ch = 0, uint32_t at = 0) { press(vk, ch, true, at); press(vk, 0, false, at); }
    void key_with(WPARAM modifier, WPARAM vk, uint8_t ch = 0, uint32_t at = 0)
    {
        press(modifier, 0, true, at);
        key(vk, ch, at);
        press(modifier, 0, false, at);
    }
    // Modifiers go down in order before the key and come up after it in reverse.
    void chord(std::initializer_list<WPARAM> modifiers, WPARAM vk, uint8_t ch = 0, uint32_t at = 0)
    {
        for (WPARAM m : modifiers)
            press(m, 0, true, at);
        key(vk, ch, at);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
            press(*it, 0, false, at);
    }
    uint32_t input_end() const { return m_next; }
    // Lets the clock run to at, a millisecond at a time, with everything due handled on the way.
    void run_until(HWND dlg, uint32_t at)
    {
        while (now() < at) {
            m_clock.advance_to(now() + 1);
            pump(dlg);
        }
    }
    void type(const std::string& text, uint32_t at = 0)
    {
        for (char c : text) {
            const uint8_t ch = static_cast<uint8_t>(c);
            const WPARAM vk = (ch >= 'a' && ch <= 'z') ? WPARAM(ch - 32) : WPARAM(ch >= '0' && ch <= '9' ? ch : 0x41);
            if (ch >= 'A' && ch <= 'Z')
                key_with(VK_SHIFT, ch, ch, at);
            else
                key(vk, ch, at);
        }
    }
    void click(int x, int y, uint32_t at = 0) { drag(x, y, x, y, at); }
    // The left button pressed at one point and let go at another.
    void drag(int x0, int y0, int x1, int y1, uint32_t at = 0)
    {
        mouse(display::InputEvent::Kind::MouseMove, x0, y0, at);
        mouse(display::InputEvent::Kind::ButtonDown, x0, y0, at);
        if (x1 != x0 || y1 != y0)
            mouse(display::InputEvent::Kind::MouseMove, x1, y1, 0);
        mouse(display::InputEvent::Kind::ButtonUp, x1, y1, 0);
    }

    // Handles everything due now for a modeless dialog, as its owner's loop would.
    void pump(HWND dlg) { test_support::pump_dialog(dlg, m_display, m_clock, m_next); }

private:
    void press(WPARAM vk, uint8_t ch, bool down, uint32_t at)
    {
        display::InputEvent ev;
        ev.kind = down ? display::InputEvent::Kind::KeyDown : display::InputEvent::Kind::KeyUp;
        ev.vk = vk;
        ev.ch = ch;
        ev.time_ms = stamp(at);
        m_display.queue_input(ev);
    }
    uint32_t stamp(uint32_t at)
    {
        m_next = std::max(m_next + 1, now() + at);
        return m_next;
    }
    void mouse(display::InputEvent::Kind kind, int x, int y, uint32_t at)
    {
        display::InputEvent ev;
        ev.kind = kind;
        ev.x = x;
        ev.y = y;
        ev.time_ms = stamp(at);
        m_display.queue_input(ev);
    }

    uint32_t m_next = 0;
    std::vector<kernel::DialogTemplate> m_dialogs;
    test_support::ScratchDir m_dir{"tess-dialogs"};
    base::VirtualClock m_clock;
    gdi::Surface m_desktop;
    display::HeadlessDisplay m_display;
    kernel::ModuleImage m_image{};
    std::unique_ptr<kernel::TaskScope> m_task;
};

}  // namespace dialog_test
