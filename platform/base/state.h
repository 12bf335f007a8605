// The base's state, all of it in one struct: the run's clock, where reports go and what they
// said, the lock waits' limits and stop descriptor, and the trace file's lines. The trace's
// open flag stays in trace.h, which every call reads inline; a reset replaces both.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clock.h"
#include "state_slot.h"

namespace base {

struct ClockState {
    Clock* current = nullptr;   // nullptr: the real one below
    RealClock fallback;
};

struct ReportState {
    std::function<void(const std::string&)> sink;   // empty: stderr
    std::set<std::string> said;
};

struct LockState {
    std::chrono::milliseconds limit{3000};
    std::chrono::milliseconds ceiling{10000};
    int stop_fd = -1;
};

// Lines are kept until every event that started before them has ended, so each event's line
// stands where it began, with what it caused below it.
struct TraceState {
    FILE* file = nullptr;
    std::string path;
    int error = 0;                                   // errno of the first failed write
    std::vector<std::optional<std::string>> lines;   // nullopt: an event still running
    size_t flushed = 0;                              // lines[0..flushed) already written
    int depth = 0;                                   // nesting, for indentation
    int hidden = 0;                                  // Hidden scopes that hide
    bool said_hidden = false;                        // their note is written
};

struct BaseState {
    ClockState clock;
    ReportState reports;
    LockState locks;
    TraceState trace;
};

namespace detail {
extern base::StateSlot<BaseState> g_state;
}

inline BaseState& state() { return detail::g_state.get(); }

// A fresh state, for tests: the real clock (started anew), reports on stderr, the default lock
// waits with no stop descriptor, no trace (an open one is closed, its pending lines dropped).
void reset_for_tests();

}  // namespace base
