// Timers: SetTimer, KillTimer and the WM_TIMER messages the queue makes up.
#include "timer.h"

#include <algorithm>
#include <vector>

#include "platform/base/clock.h"
#include "platform/kernel/api_call.h"
#include "state.h"
#include "user.h"
#include "window.h"

namespace user {

namespace {

// A timer fires every interval it asked for; 0 would fire without the clock ever moving on,
// so it means the shortest interval, one millisecond.
constexpr uint32_t kShortestIntervalMs = 1;
constexpr size_t kTimerLimit = 256;

std::vector<Timer>& timers() { return state().timers.timers; }

std::vector<Timer>::iterator find_timer(HWND hwnd, UINT id)
{
    return std::find_if(timers().begin(), timers().end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

bool is_due(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

bool timer_matches(const Timer& t, HWND filter)
{
    if (!filter || t.hwnd == filter)
        return true;
    Window* f = find_window(filter);
    Window* w = find_window(t.hwnd);
    return f && w && is_descendant(*f, *w);
}

UINT free_task_timer_id()
{
    UINT& next = state().timers.next_task_timer;
    for (int tries = 0; tries < 0x10000; ++tries) {
        const UINT id = next;
        next = static_cast<UINT>(next + 1);
        if (next == 0)
            next = 1;
        if (std::none_of(timers().begin(), timers().end(), [&](const Timer& t) { return !t.hwnd && t.id == id; }))
            return id;
    }
    return 0;
}

}  // namespace

void kill_window_timers(HWND hwnd)
{
    std::erase_if(timers(), [&](const Timer& t) { return t.hwnd == hwnd; });
}

size_t live_timers() { return timers().size(); }

std::optional<DueTimer> take_due_timer(HWND filter, Retrieval how)
{
    const uint32_t now = base::clock().now_ms();
    Timer* best = nullptr;
    for (Timer& t : timers())
        if (timer_matches(t, filter) && is_due(now, t.due) &&
            (!best || static_cast<int32_t>(t.due - best->due) < 0))
            best = &t;
    if (!best)
        return std::nullopt;
    DueTimer out{best->hwnd, best->id, best->proc};
    // One WM_TIMER stands for however many intervals have passed, and the ticks stay on the
    // schedule SetTimer started: a late retrieval neither delays the next tick nor owes a burst.
    if (how == Retrieval::Remove) {
        const uint32_t late = now - best->due;
        best->due += (late / best->interval + 1) * best->interval;
    }
    return out;
}

std::optional<uint32_t> next_timer_deadline()
{
    const std::vector<Timer>& list = timers();
    if (list.empty())
        return std::nullopt;
    const uint32_t now = base::clock().now_ms();
    const Timer* best = &list.front();
    for (const Timer& t : list)
        if (static_cast<int32_t>(t.due - now) < static_cast<int32_t>(best->due - now))
            best = &t;
    return best->due;
}

}  // namespace user

using namespace user;

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc)
{
    kernel::ApiCall call("SetTimer", kernel::Hnd{hwnd}, id, elapse_ms, proc);
    if (call.fail())
        return call.ret(UINT(0));
    if (hwnd && !find_window(hwnd))
        return call.ret(UINT(0));
    const uint32_t interval = std::max<uint32_t>(elapse_ms, kShortestIntervalMs);
    const uint32_t due = base::clock().now_ms() + interval;
    if (hwnd) {
        if (auto it = find_timer(hwnd, id); it != timers().end()) {
            it->interval = interval;
            it->proc = proc;
            it->due = due;
            return call.ret(id ? id : UINT(1));
        }
    } else {
        id = free_task_timer_id();
        if (!id)
            return call.ret(UINT(0));
    }
    if (timers().size() >= kTimerLimit)
        return call.ret(UINT(0));
    timers().push_back(Timer{hwnd, id, interval, proc, due});
    // A window timer's id may be 0; the caller still needs a nonzero answer for success.
    return call.ret(id ? id : UINT(1));
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id)
{
    kernel::ApiCall call("KillTimer", kernel::Hnd{hwnd}, id);
    const auto it = find_timer(hwnd, id);
    if (it == timers().end())
        return call.ret(FALSE);
    timers().erase(it);
    return call.ret(TRUE);
}
