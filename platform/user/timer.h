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
    bool system;
};
// The timer due first among those of filter's windows (all when 0), the module's (WM_TIMER)
// and USER's own (WM_SYSTIMER) as asked; Remove moves it on to its next tick.
std::optional<DueTimer> take_due_timer(HWND filter, Retrieval how, bool module_timers, bool system_timers);
std::optional<uint32_t> next_timer_deadline();
void kill_window_timers(HWND hwnd);

// USER's own timers, which come as WM_SYSTIMER and which the module's SetTimer and KillTimer
// do not see: set (or restart) one, and kill it.
void set_system_timer(HWND hwnd, UINT id, uint32_t interval_ms);
void kill_system_timer(HWND hwnd, UINT id);

}  // namespace user
