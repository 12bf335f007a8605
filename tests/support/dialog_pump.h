// Runs a modeless dialog as its owner's loop would, for the dialog fixtures of the tests and the
// fuzzers: every queued message, then the display's scripted input one virtual millisecond at
// a time.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/api/windows.h"
#include "platform/base/clock.h"
#include "platform/display/headless/headless_display.h"

namespace test_support {

// Until no input is left, or the clock reaches until.
inline void pump_dialog(HWND dlg, display::HeadlessDisplay& display, base::VirtualClock& clock,
                        std::optional<uint32_t> until = std::nullopt)
{
    for (;;) {
        MSG m;
        for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard)
            if (!dlg || !IsDialogMessage(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        if (display.pending_input() == 0 || (until && clock.now_ms() >= *until))
            return;
        clock.advance_to(clock.now_ms() + 1);
    }
}

}  // namespace test_support
