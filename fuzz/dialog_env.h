// A dialog with edit fields on the headless display and a virtual clock, made once per fuzzing
// process, for the harnesses that drive USER's controls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/api/windows.h"
#include "platform/base/clock.h"
#include "platform/display/headless/headless_display.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "platform/user/user.h"
#include "tests/platform/user/dialog_templates.h"

namespace fuzz {

constexpr int kPlainEdit = 101, kNarrowEdit = 102, kPasswordEdit = 103;

class DialogEnv {
public:
    DialogEnv()
    {
        using dialog_test::edit;
        m_dialogs.push_back(dialog_test::dialog(1, {edit(kPlainEdit, 4, 4, 80, ES_AUTOHSCROLL),
                                                    edit(kNarrowEdit, 4, 20, 16),
                                                    edit(kPasswordEdit, 4, 36, 80, ES_PASSWORD | ES_AUTOHSCROLL)}));
        kernel::set_windows_directory(scratch_dir());
        base::set_clock(&m_clock);
        display::set_current(&m_display);
        user::reset_for_tests();
        m_image = kernel::ModuleImage{"FUZZ", "fuzz dialogs", 4000, 5000, nullptr, {}, {}, m_dialogs, {}};
        m_task.emplace(m_image);
    }

    // A fresh dialog for one input, destroyed at the end of it as an application would, so
    // that what it made (its font among them) goes in the same run. USER itself (the desktop,
    // the system brushes) lives on: what one run allocates it frees, and the leak checker,
    // which looks whenever a run's allocations and frees differ, has nothing to look at.
    class Dialog {
    public:
        explicit Dialog(DialogEnv& env) : m_env(env)
        {
            hwnd = CreateDialog(env.m_task->instance(), MAKEINTRESOURCE(1), 0, quiet);
            env.pump(hwnd);
        }
        ~Dialog()
        {
            DestroyWindow(hwnd);
            m_env.pump(0);
        }
        Dialog(const Dialog&) = delete;
        Dialog& operator=(const Dialog&) = delete;
        HWND hwnd = 0;

    private:
        DialogEnv& m_env;
    };

    void key(uint16_t vk, uint8_t ch, bool down)
    {
        display::InputEvent e;
        e.kind = down ? display::InputEvent::Kind::KeyDown : display::InputEvent::Kind::KeyUp;
        e.vk = vk;
        e.ch = down ? ch : 0;
        e.time_ms = ++m_next;
        m_display.queue_input(e);
    }
    void mouse(display::InputEvent::Kind kind, int x, int y)
    {
        display::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.time_ms = ++m_next;
        m_display.queue_input(e);
    }

    // Handles every queued event as the dialog's owner loop would.
    void pump(HWND dlg)
    {
        for (;;) {
            MSG m;
            for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard)
                if (!dlg || !IsDialogMessage(dlg, &m)) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                }
            if (m_display.pending_input() == 0)
                break;
            m_clock.advance_to(m_clock.now_ms() + 1);
        }
        m_next = m_clock.now_ms();
    }

private:
    static BOOL CALLBACK quiet(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

    std::vector<kernel::DialogTemplate> m_dialogs;
    base::VirtualClock m_clock{1000000};
    display::HeadlessDisplay m_display{320, 240, m_clock, surface::Surface(320, 240, 0x008080)};
    kernel::ModuleImage m_image{};
    std::optional<kernel::TaskScope> m_task;
    uint32_t m_next = 0;
};

}  // namespace fuzz
