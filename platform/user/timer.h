// Timers inside USER: what the queue asks to make up WM_TIMER and to know how long to sleep.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/api/windows.h"

namespace user {

// Whether a look at the queue takes what it finds (PM_REMOVE) or leaves it there.
enum class Retrieval : uint8_t { Peek, Remove };

struct DueTimer {
    HWND hwnd;
    UINT id;
    TIMERPROC proc;
};
// The timer due first among those of filter's windows (all when 0); Remove moves it on to its
// next tick.
std::optional<DueTimer> take_due_timer(HWND filter, Retrieval how);
std::optional<uint32_t> next_timer_deadline();
void kill_window_timers(HWND hwnd);

}  // namespace user
